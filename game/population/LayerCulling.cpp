/*
 * Keeps the main camera's per-layer draw distances in line with the quality setting and two
 * multipliers. Each Apply first lets FollowQualitySetting load a preset if the level has changed,
 * then writes DistanceOf times the common factor for every layer. The stored distances stay
 * unscaled, so repeated applications don't compound.
 */
#include "game/population/LayerCulling.h"

#include "engine/render/Camera.h"
#include "game/economy/ProgressManager.h"

namespace game {
namespace {

constexpr float kApplyPeriod = 1;

}  // namespace

ENGINE_REGISTER(LayerCulling) {
  using Self = LayerCulling;
  type.Field("low", &Self::low)
      .Field("medium", &Self::medium)
      .Field("high", &Self::high)
      .Field("defaultDistance", &Self::defaultDistance)
      .Field("distances", &Self::distances)
      .Field("distanceMultiplier", &Self::distanceMultiplier)
      .Method("UsePreset", &Self::UsePreset)
      .Method("Apply", &Self::Apply)
      .Method("DistanceOf", &Self::DistanceOf);
}

void LayerCulling::OnStart() {
  FollowQualitySetting();
  InvokeRepeating("Apply", 0, kApplyPeriod);
}

void LayerCulling::UsePreset(int quality) {
  const CustomCulling* preset = quality == 1 ? &low : quality == 2 ? &medium : quality == 3 ? &high : nullptr;
  if (!preset) return;
  // Makes sure indices 14 to 16 exist even if the content gave a shorter list. Distances of the
  // other layers are kept.
  distances.resize(kLayerCount, 0);
  defaultDistance = static_cast<float>(preset->all);
  distances[CustomCulling::kLowestLayer] = static_cast<float>(preset->lowest);
  distances[CustomCulling::kMediumLayer] = static_cast<float>(preset->medium);
  distances[CustomCulling::kHighLayer] = static_cast<float>(preset->high);
}

void LayerCulling::FollowQualitySetting() {
  int quality = ProgressManager::Instance ? ProgressManager::Instance->qualityLevel : 0;
  // Loading only on a change preserves distances edited since the last preset. Level 0 matches no
  // preset, so the authored values stay.
  if (quality == appliedQuality_) return;
  appliedQuality_ = quality;
  UsePreset(quality);
}

float LayerCulling::DistanceOf(int layer) const {
  // A layer outside the list counts as 0 and so takes the default.
  float own = layer >= 0 && layer < static_cast<int>(distances.size()) ? distances[static_cast<size_t>(layer)] : 0;
  return own > 0 ? own : defaultDistance;
}

void LayerCulling::Apply() {
  FollowQualitySetting();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // With a preset of 300 for all and 60 for layer 14, a common factor of 0.5 gives 150 and 30.
  float factor = distanceMultiplier * (ProgressManager::Instance ? ProgressManager::Instance->drawDistanceMultiplyer : 1);
  for (int layer = 0; layer < kLayerCount; ++layer)
    camera->layerCullDistances[static_cast<size_t>(layer)] = DistanceOf(layer) * factor;
}

}  // namespace game
