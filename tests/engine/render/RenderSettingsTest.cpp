// The scene's lighting as the renderer gets it from RenderSettings and lights.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"

namespace engine::test {
namespace {

// RenderSettings is static, so it is reset before each test, against whatever ran earlier in the
// process, and again afterwards. TearDown runs before the world member is destroyed, so that
// second reset happens while the test's lights still exist.
class RenderSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    RenderSettings::Reset();
  }
  void TearDown() override { RenderSettings::Reset(); }

  // The light belongs to an object in world, so the returned pointer is good only until that
  // object is destroyed.
  Light* MakeLight(const char* name, float intensity, Vec3 euler, LightType type = LightType::Directional) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetEulerAngles(euler);
    auto* light = o->AddComponent<Light>();
    light->intensity = intensity;
    light->type = type;
    return light;
  }

  World world;
};

TEST_F(RenderSettingsTest, TheSunIsTheChosenLightElseTheBrightestDirectionalOne) {
  // The strongest light of all, but a point light, so it must not become the sun; of the
  // directional ones 0.9 beats 0.3.
  MakeLight("Lamp", 5, {0, 0, 0}, LightType::Point);
  MakeLight("Dim", 0.3f, {90, 0, 0});
  Light* bright = MakeLight("Bright", 0.9f, {45, 0, 0});
  SceneLighting lit = RenderSettings::Lighting(world);
  EXPECT_FLOAT_EQ(lit.sunIntensity, 0.9f);
  EXPECT_NEAR(glm::distance(lit.sunDirection, bright->direction()), 0.0f, 1e-5f);
  // A pitch of 45 degrees gives a y of about -0.71.
  EXPECT_LT(lit.sunDirection.y, -0.5f) << "pitched down, it shines downwards";

  Light* chosen = MakeLight("Moon", 0.2f, {60, 0, 0});
  // An explicit choice wins over brightness: 0.2 is used although 0.9 is there.
  RenderSettings::sun = chosen;
  EXPECT_FLOAT_EQ(RenderSettings::Lighting(world).sunIntensity, 0.2f);
  chosen->SetEnabled(false);  // the chosen sun switched off: no sunlight, not another light
  EXPECT_FLOAT_EQ(RenderSettings::Lighting(world).sunIntensity, 0.0f);
  // The sun setting is not reassigned here; Lighting itself falls back once the chosen light's
  // object is destroyed.
  world.DestroyImmediate(&chosen->object());  // gone: back to the brightest
  EXPECT_FLOAT_EQ(RenderSettings::Lighting(world).sunIntensity, 0.9f);
}

TEST_F(RenderSettingsTest, WithoutLightsTheDefaultSunFollowsTheAmbientLight) {
  // The world holds no light, so the intensity comes from the ambient colour alone. The test fixes
  // only the relation, night under half of day, and no exact formula.
  RenderSettings::ambientLight = {0.85f, 0.85f, 0.8f, 1};
  const float day = RenderSettings::Lighting(world).sunIntensity;
  RenderSettings::ambientLight = {0.18f, 0.2f, 0.32f, 1};
  const SceneLighting night = RenderSettings::Lighting(world);
  EXPECT_GT(day, 0.5f);
  EXPECT_LT(night.sunIntensity, day / 2);
  EXPECT_EQ(night.ambient, RenderSettings::ambientLight);
}

TEST_F(RenderSettingsTest, SkyboxTintColoursTheSkyAndFogIsPassedOn) {
  SceneLighting plain = RenderSettings::Lighting(world);
  EXPECT_EQ(plain.skyZenith, RenderSettings::skyZenith);
  EXPECT_EQ(plain.fog, FogMode::None);

  RenderSettings::skybox = std::make_shared<Material>();
  RenderSettings::skybox->SetColor("_Tint", {0.06f, 0.07f, 0.15f, 1});  // night
  const SceneLighting night = RenderSettings::Lighting(world);
  // Changes the same material in place: Lighting reads the tint at each call, so the skybox need
  // not be assigned again. The blue of 0.15 keeps the night zenith under 0.2, and 1.0 lifts the
  // day one over 0.8.
  RenderSettings::skybox->SetColor("_Tint", {0.55f, 0.75f, 1.0f, 1});  // day
  const SceneLighting day = RenderSettings::Lighting(world);
  EXPECT_LT(night.skyZenith.b, 0.2f);
  EXPECT_GT(day.skyZenith.b, 0.8f);
  EXPECT_GT(day.skyHorizon.r, day.skyZenith.r) << "paler at the horizon";

  // Fog has a switch and a mode, which Lighting hands on as a single FogMode.
  RenderSettings::fog = true;
  RenderSettings::fogMode = FogMode::Linear;
  RenderSettings::fogEndDistance = 120;
  const SceneLighting foggy = RenderSettings::Lighting(world);
  EXPECT_EQ(foggy.fog, FogMode::Linear);
  EXPECT_FLOAT_EQ(foggy.fogEnd, 120);
}

}  // namespace
}  // namespace engine::test
