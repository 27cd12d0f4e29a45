// The 3D scene as drawn from the engine's components: mesh renderers with
// their materials, what is left out, light, figures, particles, the debug view.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/content/ContentRoot.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/FigureRig.h"
#include "tests/engine/render/FrameTestFixture.h"
#include "TestTempPath.h"

namespace engine::test {
namespace {

// Rows from the bottom that hold something other than sky in the middle column.
int TopOfNonSky(const RgbaImage& image) {
  // Scans downwards from the top row, so the first hit is the highest one. Twenty columns around
  // the centre are searched, and a picture of nothing but sky gives -1.
  for (int y = FrameTest::kHeight - 1; y >= 0; --y) {
    for (int x = FrameTest::kWidth / 2 - 10; x < FrameTest::kWidth / 2 + 10; ++x) {
      if (!FrameTest::IsSky(FrameTest::At(image, x, y))) return y;
    }
  }
  return -1;
}

int CountPixels(const RgbaImage& image, const std::function<bool(const std::uint8_t*)>& test) {
  int count = 0;
  for (int y = 0; y < FrameTest::kHeight; ++y)
    for (int x = 0; x < FrameTest::kWidth; ++x) count += test(FrameTest::At(image, x, y));
  return count;
}

TEST_F(FrameTest, RedBoxInTheMiddleOfTheViewIsRedThereWithSkyAround) {
  Box("Crate", {0, 0, 0}, {1, 0, 0, 1});
  const RgbaImage image = Draw();
  EXPECT_TRUE(IsRed(Middle(image)));
  EXPECT_TRUE(IsSky(At(image, 2, 2)));
  EXPECT_TRUE(IsSky(At(image, kWidth - 3, kHeight - 3)));
}

TEST_F(FrameTest, SharedMaterialColourTimesTheRenderersOwnAndTheTint) {
  MeshRenderer* box = Box("Crate", {0, 0, 0}, {1, 1, 1, 1});
  // The factors multiply per channel: white times (1, 0.5, 1) times (0.5, 1, 0) is (0.5, 0.5, 0),
  // or 128, 128, 0 in bytes.
  box->material().SetColor("_Tint", {1, 0.5f, 1, 1});
  box->color = {0.5f, 1, 0, 1};
  EXPECT_TRUE(Near(Middle(Draw()), 128, 128, 0, 4));
}

TEST_F(FrameTest, WhatIsOffHiddenOrOutOfReachIsNotDrawn) {
  struct Case {
    const char* what;
    std::function<void(MeshRenderer&)> hide;
  };
  const Case cases[] = {
      {"disabled renderer", [](MeshRenderer& r) { r.SetEnabled(false); }},
      {"inactive object", [](MeshRenderer& r) { r.object().SetActive(false); }},
      {"inactive parent",
       [this](MeshRenderer& r) {
         SceneObject* parent = world_.CreateObject("Parent");
         r.transform().SetParent(&parent->transform());
         parent->SetActive(false);
       }},
      {"beyond its layer's cull distance",
       [this](MeshRenderer& r) {
         r.object().SetLayer(9);
         // The box at the origin is farther from the camera than 3 but nearer than 20, the
         // distance with which the last check draws it again.
         camera_->layerCullDistances[9] = 3;
       }},
      {"behind the camera", [](MeshRenderer& r) { r.transform().SetPosition({0, 0, -8}); }},
      {"no main camera", [this](MeshRenderer&) { camera_->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    MeshRenderer* box = Box("Crate", {0, 0, 0}, {1, 0, 0, 1});
    c.hide(*box);
    const RgbaImage image = Draw();
    EXPECT_FALSE(IsRed(Middle(image))) << c.what;
    // The parent case puts the box under a second object, so the root is destroyed to take both
    // away; in the other cases the root is the box itself.
    world_.DestroyImmediate(&box->object().transform().root().object());
    // The camera is shared by all cases, so what one of them changed is undone before the next;
    // otherwise a later box could be missing for the wrong reason.
    camera_->SetEnabled(true);
    camera_->layerCullDistances.fill(0);
  }
  // A box within its layer's distance is drawn.
  Box("Near", {0, 0, 0}, {1, 0, 0, 1})->object().SetLayer(9);
  camera_->layerCullDistances[9] = 20;
  EXPECT_TRUE(IsRed(Middle(Draw())));
}

TEST_F(FrameTest, CullingFitsThePictureDrawnWhateverTheScreenSize) {
  // Half as wide as it is high, unlike the picture Draw makes. Culling has to use the picture's
  // shape, or the box three units to the side would be dropped.
  Screen::SetSize(60, 120);  // culling for a narrow screen would leave the box out
  Box("Side", {3, 0, 0}, {1, 0, 0, 1});
  EXPECT_TRUE(IsRed(At(Draw(), 142, kHeight / 2)));
}

TEST_F(FrameTest, AnyEnabledCameraDrawsWhenNoneIsTaggedMain) {
  // The camera stays enabled and only loses its tag, unlike the "no main camera" case, which
  // switches it off.
  camera_->object().tag = "Untagged";
  Box("Crate", {0, 0, 0}, {1, 0, 0, 1});
  EXPECT_TRUE(IsRed(Middle(Draw())));
}

TEST_F(FrameTest, AmbientLightAndTheSunChangeTheImage) {
  Box("Crate", {0, 0, 0}, {1, 1, 1, 1});
  // The sun is still there at zero intensity, so no default sun steps in and the ambient light
  // acts alone: 0.2 of 255 is 51.
  sun_->intensity = 0;
  RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
  EXPECT_TRUE(Near(Middle(Draw()), 51, 51, 51, 4));
  RenderSettings::ambientLight = {0.8f, 0.2f, 0.2f, 1};
  EXPECT_TRUE(Near(Middle(Draw()), 204, 51, 51, 4));
  // The sun adds to the ambient light in each channel: 0.8 + 0.5 is cut off at 255, and 0.2 + 0.5
  // = 0.7 gives 179.
  sun_->intensity = 0.5f;  // shining straight on the face the camera sees
  EXPECT_TRUE(Near(Middle(Draw()), 255, 179, 179, 4));
  sun_->object().SetActive(false);  // no light at all: the default sun, dimmed with the ambient
  RenderSettings::ambientLight = {0, 0, 0, 1};
  EXPECT_TRUE(Near(Middle(Draw()), 0, 0, 0, 4));
}

TEST_F(FrameTest, MaterialTextureIsLoadedFromContent) {
  // The content root is shared by the whole process, so it is saved here and put back at the end.
  const std::string saved = ContentRoot::Path();
  const std::filesystem::path root = TestTempPath("render-content");
  std::filesystem::create_directories(root / "textures");
  RgbaImage green(4, 4);
  // Sets the green and alpha bytes of all 16 pixels, at offsets 1 and 3 of each group of four.
  for (int i = 0; i < 16; ++i) green.pixels[static_cast<size_t>(i) * 4 + 1] = green.pixels[i * 4 + 3] = 255;
  ASSERT_TRUE(Screenshot::Save(green, (root / "textures/green.png").string()));
  ContentRoot::Set(root.string());
  MeshRenderer* box = Box("Crate", {0, 0, 0}, {1, 1, 1, 1});
  box->material().SetTexture("_MainTex", "textures/green.png");
  EXPECT_TRUE(Near(Middle(Draw()), 0, 255, 0, 4));
  // A texture that cannot be found leaves the plain white material and not a missing box.
  box->material().SetTexture("_MainTex", "textures/missing.png");  // drawn without it
  EXPECT_TRUE(Near(Middle(Draw()), 255, 255, 255, 4));
  ContentRoot::Set(saved);
}

TEST_F(FrameTest, FigureIsDrawnStandingAndLowerWhenDucking) {
  SceneObject* person = world_.CreateObject("Person");
  // With the feet at -1 a figure of 1.8 m reaches up to 0.8, so it covers the middle of the view
  // and leaves sky above its head.
  person->transform().SetPosition({0, -1.0f, 0});
  auto* figure = person->AddComponent<FigureRenderer>();
  const RgbaImage standing = Draw();
  const int standingTop = TopOfNonSky(standing);
  EXPECT_FALSE(IsSky(Middle(standing)));
  EXPECT_GT(standingTop, kHeight / 2 + 10);
  EXPECT_TRUE(IsSky(At(standing, kWidth / 2, kHeight - 3)));  // 1.8 m fits in the view

  // Only the pose changes, and the next Draw must show it: the top has to fall by more than ten
  // rows.
  figure->pose = "duck";
  EXPECT_LT(TopOfNonSky(Draw()), standingTop - 10);
  figure->SetEnabled(false);
  EXPECT_EQ(TopOfNonSky(Draw()), -1);
}

// A skeleton of the bones a figure's rig is drawn at, standing at `position`.
FigureRenderer* RiggedFigure(World& world, Vec3 position, const std::string& texture) {
  SceneObject* person = world.CreateObject("Person");
  person->transform().SetPosition(position);
  SceneObject* rig = world.CreateObject("Rig");
  rig->transform().SetParent(&person->transform(), false);
  // The bones hang side by side under the rig at one local point, not as a chain. That is enough
  // for counting draws, where the figure's look does not matter.
  for (std::string_view bone : FigureRig::BoneNames()) {
    SceneObject* b = world.CreateObject(std::string(bone));
    b->transform().SetParent(&rig->transform(), false);
    b->transform().SetLocalPosition({0, 1, 0});
  }
  auto* figure = person->AddComponent<FigureRenderer>();
  figure->rig = rig;
  figure->material().SetTexture("_MainTex", texture);
  return figure;
}

// People at scale: the clothes of everyone in one look are one draw, however
// many wear it; skin and shoes are shared by all.
TEST_F(FrameTest, RiggedFiguresDrawOncePerClothingTextureNotPerLimb) {
  const std::string saved = ContentRoot::Path();
  const std::filesystem::path root = TestTempPath("figure-content");
  std::filesystem::create_directories(root / "textures");
  RgbaImage cloth(4, 4);
  // The three files hold the same pixels, so the looks differ only by texture path.
  for (auto& byte : cloth.pixels) byte = 200;
  for (const char* name : {"a", "b", "c"})
    ASSERT_TRUE(Screenshot::Save(cloth, (root / "textures" / (std::string(name) + ".png")).string()));
  ContentRoot::Set(root.string());
  int placed = 0;
  // People add up over the calls, because placed and the world carry on: 6, then 24, then 25.
  // Looks alternate through the letters, so "ab" gives a, b, a, b. The result is the draw count of
  // the frame just drawn, with everyone in it.
  const auto drawsWith = [&](int people, const char* looks) {
    for (int k = 0; k < people; ++k, ++placed)
      RiggedFigure(world_, {-3.0f + 0.25f * static_cast<float>(placed), -1, 8},  // all as far away
                   std::string("textures/") + looks[k % std::strlen(looks)] + ".png");
    Draw();
    return renderer_->sceneStats().drawCalls;
  };
  const int few = drawsWith(6, "ab");
  EXPECT_EQ(drawsWith(18, "ab"), few);  // 24 people in two looks
  // The newcomer's skin and shoes join the existing draws, so only the new clothing texture costs
  // one more.
  EXPECT_EQ(drawsWith(1, "c"), few + 1);  // a third look
  // More than 375 items, over 15 for each of the 25 people, which rules out a low draw count that
  // comes from figures left out.
  EXPECT_GT(renderer_->sceneStats().items, 25 * 15);
  ContentRoot::Set(saved);
}

TEST_F(FrameTest, ParticlesAreDrawnAsBillboards) {
  auto* ps = world_.CreateObject("Sparks")->AddComponent<ParticleSystem>();
  // Nothing is emitted until Emit is called, so the first picture shows plain sky. With no shape
  // and no speed the particle stays at the object's position, and its size of 2 covers the middle
  // pixel.
  ps->playOnAwake = false;
  ps->shape = ParticleShapeType::None;
  ps->startSpeed = 0;
  ps->startSize = 2;
  ps->startColor = Color{0, 1, 0, 1};
  EXPECT_TRUE(IsSky(Middle(Draw())));
  ps->Emit(1);
  EXPECT_TRUE(Near(Middle(Draw()), 0, 255, 0, 4));
}

TEST_F(FrameTest, DebugViewShowsCollidersOnlyWhenOn) {
  SceneObject* wall = world_.CreateObject("Wall");
  // The wall has a collider and no renderer, so any green in the picture can only come from the
  // debug view.
  wall->AddComponent<BoxCollider>()->size = Vec3(2);
  auto green = [](const std::uint8_t* p) { return p[1] > 200 && p[0] < 150 && p[2] < 150; };
  EXPECT_EQ(CountPixels(Draw(), green), 0);
  DebugView::SetEnabled(true);
  EXPECT_GT(CountPixels(Draw(), green), 40);
}

}  // namespace
}  // namespace engine::test
