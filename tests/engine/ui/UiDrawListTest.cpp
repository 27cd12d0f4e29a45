/*
 * Builds a UiDrawList from small worlds and checks which graphics come out, in what order, and
 * with what colour, corners, texture range and clip. Each test arranges canvases and elements,
 * calls Build, and then reads items() by index, so the expected order also decides which item
 * later checks look at. A change to the world is followed by another Build before the items are
 * read again. The last test leaves drawing aside and loads an image's sprite through its reflected
 * field.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine::test {
namespace {

std::vector<std::string> Names(const UiDrawList& list) {
  std::vector<std::string> names;
  for (const UiDrawItem& item : list.items()) names.push_back(item.graphic->object().name);
  return names;
}

// The world-space board comes first, then the screen canvases by sortingOrder, so Menu precedes
// Hud although it was made later. Within a canvas a parent comes before its children and siblings
// keep their order.
TEST_F(UiTest, DrawListFollowsCanvasOrderAndHierarchyAndSkipsWhatIsOff) {
  Canvas* hud = MakeCanvas("Hud");
  hud->sortingOrder = 5;
  Canvas* menu = MakeCanvas("Menu");
  Canvas* sign = world.CreateObject("Sign")->AddComponent<Canvas>();
  sign->renderMode = CanvasRenderMode::WorldSpace;
  MakeImage("board", sign->object(), {0, 0}, {10, 10});
  SceneObject* panel = MakeImage("panel", hud->object(), {400, 300}, {100, 100});
  MakeElement("label", *panel, {50, 50}, {100, 20})->AddComponent<Text>();
  MakeImage("hidden", *panel, {50, 50}, {10, 10})->SetActive(false);
  MakeImage("disabled", *panel, {50, 50}, {10, 10})->GetComponent<Image>()->SetEnabled(false);
  MakeImage("bar", hud->object(), {400, 50}, {300, 20});
  MakeElement("selfie", menu->object(), {400, 300}, {100, 100})->AddComponent<RawImage>();
  SceneObject* off = MakeElement("off", hud->object(), {0, 0}, {10, 10});
  // The nested canvas is switched off, and that alone must drop the image below it, which is
  // itself active and enabled.
  off->AddComponent<Canvas>()->SetEnabled(false);
  MakeImage("underOff", *off, {0, 0}, {10, 10});

  UiDrawList list;
  list.Build(world);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"board", "selfie", "panel", "label", "bar"}));
  EXPECT_TRUE(list.items()[0].worldSpace);
  EXPECT_EQ(list.items()[1].kind, UiDrawKind::RawImage);
  EXPECT_EQ(list.items()[3].kind, UiDrawKind::Text);
  EXPECT_EQ(list.items()[4].kind, UiDrawKind::Image);
  // The bar is centred at (400, 50) and measures 300 x 20, so its lower-left is (400 - 150, 50 -
  // 10).
  EXPECT_EQ(Vec2(list.items()[4].corners[0]), Vec2(250, 40));
}

TEST_F(UiTest, NestedGroupsMultiplyAlphaUnlessOneIgnoresItsParents) {
  Canvas* canvas = MakeCanvas();
  SceneObject* panel = MakeImage("panel", canvas->object(), {400, 300}, {100, 100});
  panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject* icon = MakeImage("icon", *panel, {50, 50}, {10, 10});
  icon->GetComponent<Image>()->color = Color{1, 0, 0, 0.8f};
  auto* inner = icon->AddComponent<CanvasGroup>();
  inner->alpha = 0.5f;
  UiDrawList list;
  list.Build(world);
  EXPECT_FLOAT_EQ(list.items()[0].color.a, 0.5f);
  // The image's own alpha and both groups multiply: 0.8 * 0.5 * 0.5 = 0.2. Once the inner group
  // ignores its parents, 0.8 * 0.5 = 0.4 remains.
  EXPECT_FLOAT_EQ(list.items()[1].color.a, 0.2f);
  inner->ignoreParentGroups = true;
  list.Build(world);
  EXPECT_FLOAT_EQ(list.items()[1].color.a, 0.4f);
}

TEST_F(UiTest, FilledBarsAreCutToTheirFillAndMasksGiveAClip) {
  Canvas* canvas = MakeCanvas();
  SceneObject* frame = MakeElement("frame", canvas->object(), {400, 300}, {200, 100});
  frame->AddComponent<RectMask2D>();
  Image* health = MakeImage("health", *frame, {100, 50}, {200, 20})->GetComponent<Image>();
  health->type = ImageType::Filled;
  health->fillAmount = 0.25f;
  Image* energy = MakeImage("energy", canvas->object(), {100, 100}, {20, 100})->GetComponent<Image>();
  energy->type = ImageType::Filled;
  energy->fillMethod = FillMethod::Vertical;
  energy->fillOrigin = 1;  // drains towards the top
  energy->fillAmount = 1.5f;
  Image* empty = MakeImage("empty", canvas->object(), {100, 100}, {20, 100})->GetComponent<Image>();
  empty->type = ImageType::Filled;
  empty->fillAmount = 0;

  UiDrawList list;
  list.Build(world);
  // ASSERT, because the items are indexed below. The bar with a fill of 0 adds no item at all,
  // which leaves two.
  ASSERT_EQ(list.items().size(), 2u);
  const UiDrawItem& bar = list.items()[0];
  // The full bar covers x 300..500, and a quarter of 200 keeps 300..350. The texture is cut at the
  // same 0.25, so the picture is cropped and not squeezed.
  EXPECT_EQ(Vec2(bar.corners[0]), Vec2(300, 290));
  EXPECT_EQ(Vec2(bar.corners[2]), Vec2(350, 310));
  EXPECT_FLOAT_EQ(bar.uv.z, 0.25f);
  EXPECT_TRUE(bar.clipped);
  // The clip is the frame's rectangle, centred at (400, 300) and 200 x 100 in size. The energy bar
  // stands outside the frame and gets none.
  EXPECT_EQ(bar.clip, (Rect{300, 250, 200, 100}));
  EXPECT_FALSE(list.items()[1].clipped);
  EXPECT_EQ(Vec2(list.items()[1].corners[0]), Vec2(90, 50));  // clamped to full

  energy->fillAmount = 0.5f;
  list.Build(world);
  // The bar covers y 50..150. With origin 1 the upper half stays, so the lower edge rises to 100
  // and the texture starts at 0.5.
  EXPECT_EQ(Vec2(list.items()[1].corners[0]), Vec2(90, 100));
  EXPECT_EQ(Vec2(list.items()[1].corners[1]), Vec2(90, 150));
  EXPECT_FLOAT_EQ(list.items()[1].uv.y, 0.5f);
}

// Hands out the sprites of a small atlas by path.
class SpriteContext : public LoadContext {
 public:
  Object* ResolveReference(std::string_view, const std::function<bool(Object*)>&, std::string& error) override {
    error = "no references";
    return nullptr;
  }
  // The pointer comes back as void, so the type is compared as well as the path; a request for
  // another type under the same path fails.
  std::shared_ptr<void> ResolveAsset(std::type_index type, std::string_view path, std::string& error) override {
    if (type == typeid(Sprite) && path == "ui/stuntOn") return stuntOn;
    error = "no sprite " + std::string(path);
    return nullptr;
  }
  // One shared instance, so the test can compare pointers to prove that image and copy hold this
  // very sprite.
  std::shared_ptr<Sprite> stuntOn = std::make_shared<Sprite>(Sprite{"ui/stuntOn", "ui/hud.png", {0, 0, 64, 64}, {}});
};

TEST_F(UiTest, ImagesNameTheirSpriteByPathAndCopiesShareIt) {
  Canvas* canvas = MakeCanvas();
  SceneObject* o = MakeImage("stunt", canvas->object(), {100, 100}, {64, 64});
  Image* image = o->GetComponent<Image>();
  SpriteContext context;
  const FieldInfo* field = Image::StaticType().FindField("sprite");
  std::string error;
  ASSERT_TRUE(field->load(*image, Json("ui/stuntOn"), context, error)) << error;
  EXPECT_EQ(image->sprite, context.stuntOn);
  EXPECT_FALSE(field->load(*image, Json("ui/stuntOff"), context, error));
  // The context's own message has to survive into the loader's error, since it names the path that
  // failed.
  EXPECT_NE(error.find("no sprite ui/stuntOff"), std::string::npos);
  SceneObject* copy = world.Instantiate(*o, &canvas->transform());
  EXPECT_EQ(copy->GetComponent<Image>()->sprite, context.stuntOn);
}

}  // namespace
}  // namespace engine::test
