#pragma once
// The helicopter's engine sound: louder and higher with the engine's power,
// silent with the engine off. On a child of the helicopter that carries the
// looping engine source; switched off (the rotor torn off), the engine falls
// silent.
#include "engine/core/Component.h"

namespace engine {
class HeliController;
}

namespace game {

class HeliSounds : public engine::Behaviour {
  ENGINE_CLASS(HeliSounds, engine::Behaviour)

 public:
  /// Pitch added to the power fraction, so an idling engine is not a growl.
  static constexpr float kPitchFloor = 0.1f;

  float volumeScale = 0.5f;
  float _heliEngineForceValue = 0;
  engine::Ref<engine::HeliController> _heli;

  void OnFrame() override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
