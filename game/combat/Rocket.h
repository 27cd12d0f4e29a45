#pragma once
// The launcher's projectile. It leaves the launch point slowly, a moment later
// flies fast and straight, and blows up at the first thing its trigger meets.
// The weapon handler's own rocket is hidden after the blast, ready to go again;
// a copy fired while that one was still flying is destroyed instead. One that
// meets nothing blows up where it is once it has flown the aiming range.
#include "engine/core/Component.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class Rocket : public engine::Behaviour {
  ENGINE_CLASS(Rocket, engine::Behaviour)

 public:
  static constexpr float kAimRange = 200;
  static constexpr float kLaunchSpeed = 5;
  static constexpr float kFlightSpeed = 40;
  static constexpr float kSpeedUpDelay = 0.05f;
  static constexpr float kBlastRadius = 12.5f;
  static constexpr float kBlastForce = 2;
  static constexpr float kMaxFlightTime = kSpeedUpDelay + kAimRange / kFlightSpeed;

  engine::Ref<engine::RigidBody> rig;
  engine::Ref<engine::SceneObject> rocketSpawn;  // launch point and heading, on the launcher
  bool DestroyOnCollision = false;               // a copy: gone after its blast

  /// Launches from rocketSpawn, aimed at what lies straight ahead, slowly at first.
  void Fire();
  /// Back on rocketSpawn, at rest.
  void Reset();
  /// The full flight speed, a moment after launch.
  void SpeedUp();
  /// The blast where the rocket is, then hidden or, for a copy, destroyed.
  void Explode();

 protected:
  void OnCreate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::RigidBody* Body();
  bool exploded_ = false;  // one blast per flight, however many things the trigger meets at once
};

}  // namespace game
