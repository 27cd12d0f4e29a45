// The UI drawn over the scene from the UI module's components.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentRoot.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/FrameTestFixture.h"
#include "TestTempPath.h"

namespace engine::test {
namespace {

constexpr const char* kNotEnoughMoney = "您的金钱不足!";

class UiFrameTest : public FrameTest {
 protected:
  // The canvas is made after the base fixture has set itself up. When that one skips, the early
  // return leaves canvas_ null, which is harmless because GoogleTest does not run the body of a
  // test skipped in SetUp.
  void SetUp() override {
    FrameTest::SetUp();
    if (IsSkipped()) return;
    canvas_ = world_.CreateObject("Hud")->AddComponent<Canvas>();
  }
  // An element whose lower-left corner is `corner` pixels from the screen's and of `size` pixels.
  SceneObject* Element(const char* name, Vec2 corner, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject* o = world_.CreateObject(name);
    o->transform().SetParent(&(parent ? *parent : canvas_->object()).transform(), false);
    RectTransform& rt = RectTransform::Ensure(*o);
    // Both anchors and the pivot sit at the parent's lower-left corner, so the anchored position
    // is the element's own lower-left corner and the size delta is its full size. Corner {20, 40}
    // with size {120, 40} covers x 20 to 140 and y 40 to 80. Under a parent element the corner
    // counts from that parent's corner.
    rt.SetAnchorMin(Vec2(0));
    rt.SetAnchorMax(Vec2(0));
    rt.SetPivot(Vec2(0));
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(corner);
    return o;
  }
  // Pixels inside [x0, x1) x [y0, y1) (y from the bottom) that pass `test`.
  static int Count(const RgbaImage& image, int x0, int y0, int x1, int y1, bool (*test)(const std::uint8_t*)) {
    int n = 0;
    // The upper bounds are left out, so neighbouring areas can be counted without sharing pixels.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(image, x, y));
    return n;
  }
  // All three channels must pass, so white ink counts while pure red, green, blue or yellow does
  // not.
  static bool Bright(const std::uint8_t* p) { return p[0] > 160 && p[1] > 160 && p[2] > 160; }

  Canvas* canvas_ = nullptr;
};

TEST_F(UiFrameTest, ChineseTextCoversPixelsInsideItsRectOnly) {
  auto* text = Element("Message", {20, 40}, {120, 40})->AddComponent<Text>();
  text->text = kNotEnoughMoney;
  text->fontSize = 16;
  text->alignment = TextAnchor::MiddleCenter;
  const RgbaImage image = Draw();
  // The same rectangle the element was given: 20 + 120 = 140 and 40 + 40 = 80.
  const int inside = Count(image, 20, 40, 140, 80, Bright);
  EXPECT_GT(inside, 60) << "the glyphs leave ink in the rectangle";
  EXPECT_EQ(Count(image, 0, 0, kWidth, kHeight, Bright), inside) << "and nowhere else";
  // Every character draws: the ink spreads over most of the line's width.
  int left = kWidth, right = 0;
  // The extremes start the wrong way round, so a picture without ink gives a negative spread and
  // fails. Six Chinese characters of about 16 pixels each take some 96 pixels, so a spread above
  // 80 needs ink close to both ends of the line.
  for (int y = 40; y < 80; ++y)
    for (int x = 20; x < 140; ++x)
      if (Bright(At(image, x, y))) left = std::min(left, x), right = std::max(right, x);
  EXPECT_GT(right - left, 80);

  // With the component off no bright pixel may remain, which also shows that the ink counted above
  // came from the text and not from the scene.
  text->SetEnabled(false);
  EXPECT_EQ(Count(Draw(), 0, 0, kWidth, kHeight, Bright), 0);
}

TEST_F(UiFrameTest, ImagesDrawOverTheSceneInOrderAndInsideTheirMask) {
  Box("Crate", {0, 0, 0}, {1, 0, 0, 1});
  auto* back = Element("Back", {60, 40}, {40, 40})->AddComponent<Image>();
  back->color = {0, 1, 0, 1};
  auto* front = Element("Front", {70, 50}, {20, 20})->AddComponent<Image>();  // later: on top
  front->color = {1, 1, 0, 1};
  RgbaImage image = Draw();
  // (62, 42) lies in the back image, 60 to 100 by 40 to 80, but outside the front one, 70 to 90 by
  // 50 to 70. (80, 60) lies in both, so yellow there proves the order.
  EXPECT_TRUE(Near(At(image, 62, 42), 0, 255, 0));
  EXPECT_TRUE(Near(At(image, 80, 60), 255, 255, 0));
  EXPECT_TRUE(IsSky(At(image, 10, 10)));

  // A mask cuts what lies under it to its own rectangle.
  SceneObject* mask = Element("Mask", {0, 0}, {30, 30});
  mask->AddComponent<RectMask2D>();
  auto* wide = Element("Wide", {0, 0}, {100, 100}, mask)->AddComponent<Image>();
  wide->color = {1, 1, 1, 1};
  image = Draw();
  // Both points lie in the 100 pixel wide child, but x = 40 is past the mask's edge at 30. The
  // back image starts at x = 60, so the sky shows there.
  EXPECT_TRUE(Near(At(image, 15, 15), 255, 255, 255));
  EXPECT_TRUE(IsSky(At(image, 40, 15)));
}

TEST_F(UiFrameTest, SpriteShowsItsPartOfAContentPicture) {
  // The content root is shared by the whole process, so it is put back at the end for the tests
  // that follow. The assertion on saving the picture comes before the root changes, so its early
  // return leaves nothing to restore.
  const std::string saved = ContentRoot::Path();
  const std::filesystem::path root = TestTempPath("render-sprites");
  std::filesystem::create_directories(root / "ui");
  RgbaImage picture(8, 4);  // left half red, right half blue
  for (int row = 0; row < 4; ++row) {
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = picture.At(x, row);
      p[0] = x < 4 ? 255 : 0, p[2] = x < 4 ? 0 : 255, p[3] = 255;
    }
  }
  ASSERT_TRUE(Screenshot::Save(picture, (root / "ui/icons.png").string()));
  ContentRoot::Set(root.string());
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = "ui/icons.png";
  sprite->rect = {4, 0, 4, 4};  // the right half
  auto* icon = Element("Icon", {40, 40}, {40, 40})->AddComponent<Image>();
  icon->sprite = sprite;
  const RgbaImage image = Draw();
  // Four picture columns span 40 pixels, 10 each. The centre of pixel 75 falls 3.55 columns into
  // the sprite, just past the middle of the last one. Linear filtering that wrapped round would
  // mix in about 5% of the red left edge, roughly 13 of 255, which is more than the 8 allowed
  // here.
  EXPECT_TRUE(Near(At(image, 45, 45), 0, 0, 255, 8));
  EXPECT_TRUE(Near(At(image, 75, 75), 0, 0, 255, 8)) << "no bleeding from the far edge";
  ContentRoot::Set(saved);
}

TEST_F(UiFrameTest, FilledImageShowsItsFilledPart) {
  auto* bar = Element("Bar", {0, 0}, {100, 20})->AddComponent<Image>();
  bar->color = {1, 1, 1, 1};
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.5f;
  RgbaImage image = Draw();
  // Half of 100 pixels is filled from the left, so the edge lies at x = 50, between the two
  // points.
  EXPECT_TRUE(Bright(At(image, 25, 10)));
  EXPECT_TRUE(IsSky(At(image, 75, 10)));

  bar->fillMethod = FillMethod::Radial360;  // from the bottom, clockwise: the left half
  // The pivot at the lower-left corner keeps that corner in place, so the image now covers 0 to 40
  // both ways, with its middle at (20, 20).
  bar->rectTransform().SetSizeDelta({40, 40});
  image = Draw();
  EXPECT_TRUE(Bright(At(image, 10, 20)));
  EXPECT_TRUE(IsSky(At(image, 30, 20)));
}

TEST_F(UiFrameTest, RawImageShowsItsTextureAndFollowsChangesToIt) {
  auto texture = std::make_shared<Texture>(2, 2);
  // Replaces the pixels inside the same Texture object. The component's pointer stays the same
  // between the two draws, so the second colour shows only if the renderer notices the changed
  // content.
  auto fill = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
    texture->SetPixels(2, 2, pixels);
  };
  fill(0, 0, 255);
  auto* raw = Element("Selfie", {40, 30}, {80, 60})->AddComponent<RawImage>();
  raw->texture = texture;
  // (80, 60) is the middle of the image, which covers 40 to 120 by 30 to 90.
  EXPECT_TRUE(Near(At(Draw(), 80, 60), 0, 0, 255));
  fill(255, 128, 0);
  EXPECT_TRUE(Near(At(Draw(), 80, 60), 255, 128, 0));
}

}  // namespace
}  // namespace engine::test
