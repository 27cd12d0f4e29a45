// The sun's shadow map: a box above the ground darkens the ground where the
// sun's light through it lands, only while the quality asks for shadows;
// the fog of the draw distance fades far ground into the horizon; a lamp
// lights the ground within its range; light worked out at the vertices
// draws flat faces as light at every pixel does, and gives way to it where
// shadows or lamps fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine::test {
namespace {

class ShadowTest : public SceneRendererTest {
 protected:
  void SetUp() override {
    SceneRendererTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    lighting_.ambient = {0.2f, 0.2f, 0.2f, 1};
    lighting_.sunColor = {1, 1, 1, 1};
    lighting_.sunDirection = glm::normalize(Vec3(-1, -1, 0));  // down and to the west
    // The ground and a box hovering 2 above it, east of the middle.
    list_.Add(Item({0, -0.05f, 0}, {20, 0.1f, 20}));
    list_.Add(Item({3, 2, 0}, {1, 1, 1}));
  }

  static DrawItem Item(Vec3 position, Vec3 size) {
    DrawItem item;
    item.mesh = SceneRenderer::PrimitiveMesh(Primitive::Box);
    item.model = glm::scale(glm::translate(Mat4(1.0f), position), size);
    item.color = {0.8f, 0.8f, 0.8f, 1};
    return item;
  }
  // Straight down from 12 above the middle.
  static SceneView View() { return SceneView::Perspective({0, 12, 0}, math::Euler(90, 0, 0), 60, 1, 0.1f, 100); }
  static const std::uint8_t* At(const RgbaImage& image, Vec3 world) {
    const SceneView v = View();
    const Vec4 clip = v.projection * v.view * Vec4(world, 1);
    const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kSize);
    const int row = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kSize);
    return image.At(std::clamp(x, 0, kSize - 1), std::clamp(row, 0, kSize - 1));
  }
  RgbaImage Draw(const SceneQuality& quality) {
    renderer_->SetQuality(quality);
    renderer_->Render(View(), lighting_, list_, context_->Framebuffer(), kSize, kSize);
    return Capture();
  }

  SceneLighting lighting_;
  DrawList list_;
};

TEST_F(ShadowTest, TheBoxShadowsTheGroundOnlyWithAShadowMap) {
  const Vec3 shade{1, 0, 0}, open{-3, 0, 0};  // the sun through the box lands 2 west of it
  SceneQuality on;
  on.shadowResolution = 512;
  on.shadowDistance = 40;
  const RgbaImage lit = Draw(SceneQuality{});
  EXPECT_NEAR(At(lit, shade)[0], At(lit, open)[0], 2) << "no shadow map: the ground is lit evenly";
  for (bool soft : {false, true}) {
    on.softShadows = soft;
    const RgbaImage shadowed = Draw(on);
    EXPECT_LT(At(shadowed, shade)[0] + 60, At(shadowed, open)[0]) << (soft ? "soft" : "hard");
    EXPECT_NEAR(At(shadowed, open)[0], At(lit, open)[0], 2) << "the open ground keeps its light";
    EXPECT_GT(renderer_->LastStats().shadowCasters, 0);
  }
  on.shadowDistance = 1;  // shadows end 1 from the camera, 12 above the ground
  const RgbaImage beyond = Draw(on);
  EXPECT_NEAR(At(beyond, shade)[0], At(lit, shade)[0], 2);
}

TEST_F(ShadowTest, AShadowOnlyCasterIsNotDrawnButStillShades) {
  SceneQuality on;
  on.shadowResolution = 512;
  on.shadowDistance = 40;
  const RgbaImage drawn = Draw(on);
  DrawList shadowOnly;
  shadowOnly.Add(list_.Items()[0]);
  DrawItem box = list_.Items()[1];
  box.shadowOnly = true;  // as if behind the camera
  shadowOnly.Add(box);
  list_ = shadowOnly;
  const RgbaImage cast = Draw(on);
  EXPECT_NEAR(At(cast, {1, 0, 0})[0], At(drawn, {1, 0, 0})[0], 2) << "the same shadow";
  EXPECT_EQ(renderer_->LastStats().items, 1);  // only the ground is drawn
  EXPECT_EQ(renderer_->LastStats().shadowCasters, 2);
}

TEST_F(ShadowTest, TheDrawDistancesFogFadesTheGroundIntoTheHorizon) {
  lighting_.skyHorizon = {0, 0, 1, 1};
  SceneQuality fogged;
  fogged.distanceFogStart = 2;
  fogged.distanceFogEnd = 10;  // the ground is 12 away
  const RgbaImage image = Draw(fogged);
  const std::uint8_t* p = At(image, {-3, 0, 0});
  EXPECT_LT(p[0], 10);
  EXPECT_GT(p[2], 240);
}

TEST_F(ShadowTest, ALampLightsTheGroundWithinItsRangeOnly) {
  lighting_.sunIntensity = 0;  // night
  const RgbaImage dark = Draw(SceneQuality{});
  lighting_.pointLights.push_back({{-3, 1, 0}, 3, {1, 0.9f, 0.6f, 1}, 1});
  const RgbaImage lamp = Draw(SceneQuality{});
  EXPECT_GT(At(lamp, {-3, 0, 0})[0], At(dark, {-3, 0, 0})[0] + 80) << "under the lamp";
  EXPECT_NEAR(At(lamp, {1, 0, 0})[0], At(dark, {1, 0, 0})[0], 2) << "4 away, out of its range of 3";
}

// Largest difference of any channel between two pictures of the same size.
int MostApart(const RgbaImage& a, const RgbaImage& b) {
  int most = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    if (i % 4 != 3) most = std::max(most, std::abs(a.pixels[i] - b.pixels[i]));
  return most;
}

TEST_F(ShadowTest, VertexLightingDrawsFlatFacesAsPerPixelLightingDoes) {
  lighting_.fog = FogMode::Linear;
  lighting_.fogStart = 5;
  lighting_.fogEnd = 30;
  lighting_.sunDirection = glm::normalize(Vec3(-1, -2, 0.5f));
  list_.Add(Item({-4, 1, 3}, {2, 2, 2}));
  SceneQuality perPixel;
  perPixel.distanceFogStart = 8;
  perPixel.distanceFogEnd = 20;
  SceneQuality perVertex = perPixel;
  perVertex.vertexLighting = true;
  EXPECT_LE(MostApart(Draw(perVertex), Draw(perPixel)), 2);

  // With shadows on, the light is worked out per pixel again: the shadow shows.
  perVertex.shadowResolution = 512;
  perVertex.shadowDistance = 40;
  lighting_.sunDirection = glm::normalize(Vec3(-1, -1, 0));
  const RgbaImage shadowed = Draw(perVertex);
  EXPECT_LT(At(shadowed, {1, 0, 0})[0] + 40, At(shadowed, {-3, 0, 0})[0]);
}

TEST_F(ShadowTest, EveryLitMeshProgramBuilds) {
  using scene_shaders::MeshShaderOptions;
  for (int i = 0; i < MeshShaderOptions::kCount; ++i) {
    const MeshShaderOptions options = MeshShaderOptions::FromIndex(i);
    ASSERT_EQ(options.Index(), i);
    EXPECT_TRUE(renderer_->PrepareMeshShader(options)) << "program #" << i;
  }
}

}  // namespace
}  // namespace engine::test
