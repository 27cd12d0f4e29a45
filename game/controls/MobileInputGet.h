#pragma once
// The drive input of a car, enabled while the player drives it: every physics
// step it hands the scene's on-screen pedals and wheel to the car, and in
// stunt mode it spins and pitches the car by the phone's tilt. It also shows
// the driver figure, makes a two-wheeler hop, and runs the engine's sound
// while the car is driven.
#include "engine/core/Component.h"

namespace engine {
class Animator;
class SceneObject;
class TouchInput;
class VehicleController;
class Wheel;
}  // namespace engine

namespace game {

class MobileInputGet : public engine::Behaviour {
  ENGINE_CLASS(MobileInputGet, engine::Behaviour)

 public:
  /// Upward push of a two-wheeler's hop.
  static constexpr float kJumpImpulse = 400;

  engine::Ref<engine::VehicleController> vp;
  engine::Ref<engine::TouchInput> setter;
  float flipFactor = 1;
  bool useAccelerometer = true;  // stunt mode
  engine::Ref<engine::SceneObject> man;
  engine::Ref<engine::SceneObject> firstPresonViewTarget;
  engine::Ref<engine::Animator> manAnim;
  engine::Ref<engine::Animator> pewChair;
  engine::Ref<engine::Wheel> backWheel;

  /// Shows or hides the driver figure and takes its animator.
  void ShowDriver(bool show);
  /// No more tilt: yaw and pitch input 0.
  void ResetAccelerometerInput();
  /// Steering and throttle 0.
  void ResetDriveInput();
  /// A two-wheeler's hop, only with its back wheel on the ground.
  void Jump();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsStep() override;

 private:
  void FindParts();
  /// The engine's running sound: on while the car is driven; a traffic car keeps it on.
  void RunEngineSound(bool on);
  void Tilt();
  void AnimateRider();
};

}  // namespace game
