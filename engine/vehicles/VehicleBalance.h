#pragma once
// Keeps a two-wheeler upright: a spring-damper torque about the heading pulls
// the body toward a lean angle that grows with steering and speed, so the bike
// leans into its turns. Off, the bike falls over like a parked one.
#include "engine/core/Component.h"

namespace engine {

class VehicleController;

class VehicleBalance : public Behaviour {
  ENGINE_CLASS(VehicleBalance, Behaviour)

 public:
  float maxLeanAngle = 30;     ///< degrees at full steer at `fullLeanSpeed`
  float fullLeanSpeed = 12;    ///< m/s
  float uprightStrength = 60;  ///< rad/s² per radian of lean error
  float uprightDamping = 9;    ///< rad/s² per rad/s of roll
  float airStrength = 0.3f;    ///< share of the pull while no wheel touches

  float leanAngle = 0;         ///< degrees the bike is asked to lean now (right positive)

  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;

 private:
  Ref<VehicleController> vehicle_;
};

}  // namespace engine
