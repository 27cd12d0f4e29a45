#pragma once
// Keeps a two-wheeler upright: a spring-damper torque about the heading pulls
// the body toward a lean angle that grows with steering and speed, so the bike
// leans into its turns. With the bars straight and a wheel on the ground it
// also holds its heading: one contact line gives a bike nothing of a car's
// own yaw stability, and under power the driven back wheel's lost side grip
// would swing it round. Off, the bike falls over like a parked one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RigidBody;
class VehicleController;

class VehicleBalance : public Behaviour {
  ENGINE_CLASS(VehicleBalance, Behaviour)

 public:
  float maxLeanAngle = 30;     ///< degrees at full steer at `fullLeanSpeed`
  float fullLeanSpeed = 12;    ///< m/s
  float uprightStrength = 60;  ///< rad/s² per radian of lean error
  float uprightDamping = 9;    ///< rad/s² per rad/s of roll
  float airStrength = 0.3f;    ///< share of the pull while no wheel touches
  float headingHold = 40;      ///< rad/s² per radian off the held heading, bars straight
  float yawDamping = 20;       ///< rad/s² per rad/s of turning, bars straight
  float straightSteer = 0.05f; ///< steering below this share counts as straight

  float leanAngle = 0;         ///< degrees the bike is asked to lean now (right positive)

  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;

 private:
  /// Holds the heading kept since the bars were last straightened.
  void HoldHeading(RigidBody& body, Vec3 forward, Vec3 worldUp);

  Ref<VehicleController> vehicle_;
  Vec3 heldForward_{0};  ///< flat; zero while steered
};

}  // namespace engine
