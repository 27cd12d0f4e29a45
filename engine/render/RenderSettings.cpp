/*
 * Turns the scene-wide light, fog and sky settings and the world's lights into the SceneLighting
 * that Lighting() returns. The settings are static, so they carry over from one world to the next
 * until they are changed or Reset. A skybox material's "_Tint" replaces the three sky colours.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {
namespace {

constexpr Vec3 kDefaultSunDirection{0.35f, -0.8f, 0.5f};
constexpr float kDefaultSunIntensity = 0.7f;

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color Scaled(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A channel of 0.2 moved 0.35 of the way becomes 0.2 + 0.8 * 0.35 = 0.48.
Color Lighter(Color c, float towardsWhite) {
  return {c.r + (1 - c.r) * towardsWhite, c.g + (1 - c.g) * towardsWhite,
          c.b + (1 - c.b) * towardsWhite, c.a};
}

void ApplySun(const World& world, SceneLighting& out) {
  Light* light = RenderSettings::sun ? RenderSettings::sun.Get() : Light::Brightest(world);
  if (light && !light->isActiveAndEnabled()) {  // the chosen sun is switched off: no sunlight
    out.sunIntensity = 0;
    return;
  }
  if (light) {
    out.sunDirection = light->direction();
    out.sunColor = light->color;
    out.sunIntensity = light->intensity;
    return;
  }
  out.sunDirection = glm::normalize(kDefaultSunDirection);
  out.sunIntensity = kDefaultSunIntensity * std::clamp(Luma(RenderSettings::ambientLight) / 0.6f, 0.0f, 1.0f);
}

}  // namespace

void RenderSettings::Reset() {
  ambientLight = {0.5f, 0.5f, 0.5f, 1};
  fog = false;
  fogMode = FogMode::ExponentialSquared;
  fogColor = {0.75f, 0.8f, 0.86f, 1};
  fogDensity = 0.01f;
  fogStartDistance = 50;
  fogEndDistance = 400;
  skybox.reset();
  skyZenith = {0.32f, 0.55f, 0.88f, 1};
  skyHorizon = {0.75f, 0.84f, 0.94f, 1};
  skyGround = {0.45f, 0.42f, 0.38f, 1};
  sun = nullptr;
}

SceneLighting RenderSettings::Lighting(const World& world) {
  SceneLighting out;
  out.ambient = ambientLight;
  out.fog = fog ? fogMode : FogMode::None;
  out.fogColor = fogColor;
  out.fogDensity = fogDensity;
  out.fogStart = fogStartDistance;
  out.fogEnd = fogEndDistance;
  if (skybox) {
    const Color tint = skybox->GetColor("_Tint");
    out.skyZenith = Scaled(tint, 0.85f);
    out.skyHorizon = Lighter(tint, 0.35f);
    out.skyGround = Scaled(tint, 0.45f);
  } else {
    out.skyZenith = skyZenith;
    out.skyHorizon = skyHorizon;
    out.skyGround = skyGround;
  }
  // Must run before sunDisc is worked out from the intensity it sets.
  ApplySun(world, out);
  // The sun's disc fades with its light.
  out.sunDisc = std::clamp(out.sunIntensity, 0.0f, 1.0f);
  return out;
}

}  // namespace engine
