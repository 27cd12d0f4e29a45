/*
 * Renders small scenes into an offscreen picture and compares single pixels with colours worked
 * out by hand. A test fills a DrawList, Draw renders it through the fixed View with the current
 * lighting_, and the captured image comes back with rows counted from the top. Lighting is passed
 * again on each Draw, so a test can change it between pictures, and a change stays until it is
 * overwritten. Expected bytes are the colour times 255, so 0.2 gives 51.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/GlTexture.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine::test {
namespace {

// 0.2, 0.4, 0.8 in bytes.
constexpr int kSkyR = 51, kSkyG = 102, kSkyB = 204;

class GlSceneTest : public SceneRendererTest {
 protected:
  void SetUp() override {
    SceneRendererTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so without this check
    // the code would carry on after a failed setup.
    if (IsSkipped() || HasFatalFailure()) return;
    // An even sky, a sun shining straight along the view and no ambient, so
    // a face towards the camera shows its own colour.
    lighting_.skyZenith = lighting_.skyHorizon = lighting_.skyGround = {0.2f, 0.4f, 0.8f, 1};
    // Without a disc the sky stays one flat colour, which IsSky relies on.
    lighting_.sunDisc = 0.0f;
    lighting_.sunDirection = {0, 0, 1};
    lighting_.sunColor = {1, 1, 1, 1};
    lighting_.ambient = {0, 0, 0, 1};
  }

  // The camera 5 m behind the origin, looking along +z.
  static SceneView View() {
    // The aspect ratio of 1 matches the square kSize by kSize target. With 60 degrees, half the
    // view is distance × tan 30°, or about 2.9 m at the origin.
    return SceneView::Perspective({0, 0, -5}, math::Identity(), 60.0f, 1.0f, 0.1f, 100.0f);
  }
  static DrawItem Box(Vec3 position, Color color, float size = 1.0f) {
    DrawItem item;
    item.mesh = SceneRenderer::PrimitiveMesh(Primitive::Box);
    // Scaling is applied before the move, so the size never shifts the box away from its position.
    item.model = glm::scale(glm::translate(Mat4(1.0f), position), Vec3(size));
    item.color = color;
    return item;
  }
  RgbaImage Draw(const DrawList& list) {
    renderer_->Render(View(), lighting_, list, context_->Framebuffer(), kSize, kSize);
    return Capture();
  }

  SceneLighting lighting_;
};

bool IsSky(const std::uint8_t* p) { return Near(p, kSkyR, kSkyG, kSkyB); }

TEST_F(GlSceneTest, RedBoxInFrontOfTheCameraFillsTheMiddleWithSkyAround) {
  DrawList list;
  list.Add(Box({0, 0, 0}, {1, 0, 0, 1}));
  const RgbaImage image = Draw(list);
  EXPECT_TRUE(IsRed(image.At(kSize / 2, kSize / 2)));
  // The box's front face is 4.5 m away, where half the view is 2.6 m. Its 0.5 m half width covers
  // about a fifth of that, leaving the corners to the sky.
  for (auto [x, row] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}}) {
    const std::uint8_t* p = image.At(x, row);
    EXPECT_TRUE(IsSky(p)) << x << "," << row << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }
}

// Where an object lands on screen: x to the right, y up (image rows count
// from the top), nothing behind the camera.
TEST_F(GlSceneTest, PlacesObjectsTheWayTheCameraLooks) {
  struct Case {
    const char* name;
    Vec3 position;
    int x, row;  // pixel expected red
    bool visible;
  };
  // On the front faces, 4.5 m away, the pixel three quarters across looks at x = 1.3 m. That lies
  // inside the right-hand box, which spans 1.0 to 2.0 m.
  const int q = kSize / 4, m = kSize / 2, f = kSize * 3 / 4;
  for (const Case& c : {Case{"right", {1.5f, 0, 0}, f, m, true}, Case{"left", {-1.5f, 0, 0}, q, m, true},
                        Case{"above", {0, 1.5f, 0}, m, q, true}, Case{"below", {0, -1.5f, 0}, m, f, true},
                        Case{"behind the camera", {0, 0, -10}, m, m, false}}) {
    DrawList list;
    list.Add(Box(c.position, {1, 0, 0, 1}));
    const RgbaImage image = Draw(list);
    EXPECT_EQ(IsRed(image.At(c.x, c.row)), c.visible) << c.name;
    // The middle must be empty when the box is off to one side. For the box behind the camera the
    // middle was tested just above, so another pixel is used.
    EXPECT_TRUE(IsSky(image.At(m, c.visible ? m : q))) << c.name;
  }
}

TEST_F(GlSceneTest, InstancedDrawingGivesTheSameImageAsOneDrawPerItem) {
  DrawList list;
  // A 20 by 20 grid at varying depths, mixing boxes with spheres on every third item and half
  // transparency on every eleventh, so that several groups have to be drawn.
  for (int i = 0; i < 400; ++i) {
    const float x = static_cast<float>(i % 20) * 0.3f - 3.0f;
    const float y = static_cast<float>(i / 20) * 0.3f - 3.0f;
    DrawItem item = Box({x, y, static_cast<float>(i % 7) * 0.2f}, {x / 6 + 0.5f, y / 6 + 0.5f, 0.3f, 1}, 0.25f);
    if (i % 3 == 0) item.mesh = SceneRenderer::PrimitiveMesh(Primitive::Sphere);
    if (i % 11 == 0) item.color.a = 0.5f;
    list.Add(item);
  }
  const RgbaImage instanced = Draw(list);
  // Read before the second Draw, because the stats describe the latest picture only.
  const int instancedDraws = renderer_->LastStats().drawCalls;
  renderer_->SetInstancing(false);
  const RgbaImage single = Draw(list);
  EXPECT_EQ(renderer_->LastStats().drawCalls, 1 + 400);  // the sky and each item
  EXPECT_LE(instancedDraws, 1 + 4);  // the sky, opaque and see-through boxes and spheres
  // Compared byte for byte with no tolerance, so instancing may not change even the rounding of a
  // colour.
  EXPECT_TRUE(instanced.pixels == single.pixels);
}

TEST_F(GlSceneTest, AmbientEmissionAndFogChangeTheImage) {
  lighting_.sunIntensity = 0.0f;
  DrawList list;
  list.Add(Box({0, 0, 0}, {1, 1, 1, 1}));
  lighting_.ambient = {0.2f, 0.2f, 0.2f, 1};
  const int dim = Draw(list).At(kSize / 2, kSize / 2)[0];
  lighting_.ambient = {0.8f, 0.8f, 0.8f, 1};
  const int bright = Draw(list).At(kSize / 2, kSize / 2)[0];
  // With the sun off, a white box shows the ambient light alone: 0.2 × 255 = 51 and 0.8 × 255 =
  // 204.
  EXPECT_NEAR(dim, 51, 2);
  EXPECT_NEAR(bright, 204, 2);

  DrawList glowing;
  DrawItem lamp = Box({0, 0, 0}, {0.2f, 0, 0, 1});
  lamp.emission = {0, 0.5f, 0, 1};
  glowing.Add(lamp);
  lighting_.ambient = {1, 1, 1, 1};
  // Emission is added on top of the lit colour: red is 0.2 × 1 × 255 = 51, and green comes from
  // the emission alone, 0.5 × 255 rounded to 128.
  EXPECT_TRUE(Near(Draw(glowing).At(kSize / 2, kSize / 2), 51, 128, 0));

  // Fog comes last because lighting_ keeps its changes, and full fog would hide what the earlier
  // checks measure.
  lighting_.fog = FogMode::Linear;
  lighting_.fogColor = {0, 1, 0, 1};
  lighting_.fogStart = 1.0f;
  lighting_.fogEnd = 2.0f;  // the box is 4.5 m away: all fog
  EXPECT_TRUE(Near(Draw(list).At(kSize / 2, kSize / 2), 0, 255, 0));
}

TEST_F(GlSceneTest, TexturesShowUprightOnTheFaceTowardsTheCamera) {
  RgbaImage picture(2, 2);  // top row red, bottom row blue
  for (int x = 0; x < 2; ++x) {
    picture.At(x, 0)[0] = 255;
    picture.At(x, 1)[2] = 255;
    picture.At(x, 0)[3] = picture.At(x, 1)[3] = 255;
  }
  // Makes left differ from right, so a mirrored picture fails as well as one that is upside down.
  picture.At(0, 0)[1] = 255;  // top-left yellow
  auto texture = GlTexture::FromImage(picture, false);
  ASSERT_TRUE(texture);
  DrawList list;
  DrawItem item = Box({0, 0, 0}, {1, 1, 1, 1}, 2.0f);
  item.texture = texture->Id();
  list.Add(item);
  const RgbaImage image = Draw(list);
  // The samples sit 8 pixels from the middle. The front face of this 2 m box is 4 m away and
  // reaches about 43% of the way to the picture's edge, so they land well inside it.
  const int inset = kSize / 2 - 8;
  EXPECT_TRUE(Near(image.At(inset, inset), 255, 255, 0, 8));           // top-left
  EXPECT_TRUE(Near(image.At(kSize - inset, inset), 255, 0, 0, 8));     // top-right
  EXPECT_TRUE(Near(image.At(kSize / 2, kSize - inset), 0, 0, 255, 8)); // bottom
}

TEST_F(GlSceneTest, ParticlesAndDebugLinesShow) {
  DrawList list;
  list.AddBillboard({{0, 0, 0}, 4.0f, {1, 1, 1, 1}});  // about 44 pixels across
  list.AddLine({-3, -1, 0}, {3, -1, 0}, {0, 1, 0, 1});
  const RgbaImage image = Draw(list);
  EXPECT_TRUE(Near(image.At(kSize / 2, kSize / 2), 255, 255, 255, 4));
  // 19 pixels right and 19 up is about 27 from the centre: outside a circle of radius 22, but
  // inside the square around it.
  EXPECT_TRUE(IsSky(image.At(kSize / 2 + 19, kSize / 2 - 19)));  // a round puff, not a square
  int green = 0;
  // At 11 pixels to the metre the line crosses this column about 11 pixels below the middle, over
  // the white puff. The whole column is searched, so the exact row does not matter.
  for (int row = 0; row < kSize; ++row) green += Near(image.At(kSize / 2, row), 0, 255, 0, 4);
  EXPECT_GE(green, 1);
}

}  // namespace
}  // namespace engine::test
