#pragma once
// The on-screen pedals and wheel of the scene: the HUD's touch controls call
// these setters (by name from their events), and the driven car's input reads
// the values every physics step. One per scene.
#include "engine/core/Component.h"

namespace engine {

class TouchInput : public Behaviour {
  ENGINE_CLASS(TouchInput, Behaviour)

 public:
  float accelerate = 0;  ///< 0..1
  float brake = 0;       ///< 0..1
  float ebrake = 0;      ///< 0..1
  float steer = 0;       ///< -1..1
  bool boost = false;

  void SetAccelerate(float amount);
  void SetBrake(float amount);
  void SetEBrake(float amount);
  void SetSteer(float amount);
  void SetBoost(bool on);
  /// All pedals up, wheel straight, boost off.
  void Release();

  /// The enabled holder of the current scene, or null.
  static TouchInput* Current();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
