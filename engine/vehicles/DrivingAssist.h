#pragma once
// Help for a car driven with a thumb: damps the yaw it gains beyond what the
// steering asks for (so a slide can be caught) and keeps a little sideways grip
// while drifting, so a drift does not spin out.
#include "engine/core/Component.h"

namespace engine {

class RigidBody;
class VehicleController;

class DrivingAssist : public Behaviour {
  ENGINE_CLASS(DrivingAssist, Behaviour)

 public:
  Ref<RigidBody> rigidBody;       ///< the car's body (found at creation when unset)
  float yawStability = 2;         ///< rad/s² per rad/s of unasked yaw
  float driftYawRate = 1.6f;      ///< rad/s of yaw the assist lets a drift keep
  float slideCorrection = 0.6f;   ///< share of the sideways speed turned forward per second
  float minSpeed = 3;             ///< m/s below which the assist rests

  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;

 private:
  Ref<VehicleController> vehicle_;
};

}  // namespace engine
