#pragma once
// The draw distances of the main camera (whichever it is at the moment: on
// foot, in a car, dead), one per render layer and a default, applied every
// second times a common multiplier (the menu's draw distance). The quality setting picks one of three presets for the default
// and the layers of small props (14), medium props (15) and buildings (16);
// it is read again at every application, so a setting stored later still
// takes effect.
#include <vector>

#include "engine/core/Component.h"
#include "game/population/CustomCulling.h"

namespace engine {
class Camera;
}

namespace game {

class LayerCulling : public engine::Behaviour {
  ENGINE_CLASS(LayerCulling, engine::Behaviour)

 public:
  static constexpr int kLayerCount = 32;

  CustomCulling low, medium, high;  // quality 1, 2 and 3
  float defaultDistance = 0;        // layers without their own; 0 draws to the far plane
  std::vector<float> distances;     // per layer; missing or 0 takes the default
  float distanceMultiplier = 1;     // authored factor, times the menu's draw distance

  /// Puts the preset of a quality level (1 to 3) in place; other levels change nothing.
  void UsePreset(int quality);
  /// Writes every layer's distance times the multiplier to the camera.
  void Apply();
  /// The distance a layer gets at the next application, before the multiplier.
  float DistanceOf(int layer) const;

 protected:
  void OnStart() override;

 private:
  void FollowQualitySetting();
  int appliedQuality_ = -1;
};

}  // namespace game
