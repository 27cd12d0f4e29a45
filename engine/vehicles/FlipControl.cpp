/*
 * Levels a car in the air and puts a tipped one back on its wheels, both from the physics step.
 * With no wheel grounded, a torque turns the body toward world up; a timer then adds up the time
 * spent tipped and slow, and righting follows once it is long enough. The live correction strength
 * and its stored copy work as a pair: the copy has to be taken before the live value is zeroed.
 */
#include "engine/vehicles/FlipControl.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehiclePhysics.h"

namespace engine {

ENGINE_REGISTER(FlipControl) {
  type.Field("rotationCorrection", &FlipControl::rotationCorrection)
      .Field("rotationCorrectionStore", &FlipControl::rotationCorrectionStore)
      .Field("flipDelay", &FlipControl::flipDelay)
      .Field("maxFlipSpeed", &FlipControl::maxFlipSpeed)
      .Field("upsideDownDot", &FlipControl::upsideDownDot)
      .Field("flipLift", &FlipControl::flipLift)
      .Field("upsideDownTime", &FlipControl::upsideDownTime)
      .Method("SetRotationCorrectionEnabled", &FlipControl::SetRotationCorrectionEnabled)
      .Method("FlipOver", &FlipControl::FlipOver);
}

void FlipControl::OnCreate() { vehicle_ = GetComponentInParent<VehicleController>(); }

void FlipControl::OnStart() {
  // Runs at most once in effect. Without the guard, a start that comes after the correction was
  // switched off would store zero and lose the authored strength.
  if (storeTaken_) return;
  rotationCorrectionStore = rotationCorrection;
  storeTaken_ = true;
}

void FlipControl::SetRotationCorrectionEnabled(bool on) {
  // Switching off before the part started must not lose the authored value.
  OnStart();
  rotationCorrection = on ? rotationCorrectionStore : Vec3(0);
}

void FlipControl::OnPhysicsStep() {
  if (!vehicle_ || !vehicle_->rigidBody) return;
  float step = Time::fixedDeltaTime();
  if (vehicle_->GroundedWheelCount() == 0) CorrectInAir();
  WatchForTip(step);
}

void FlipControl::CorrectInAir() {
  if (rotationCorrection == Vec3(0)) return;
  RigidBody& body = *vehicle_->rigidBody;
  const Transform& t = vehicle_->transform();
  Vec3 worldUp = VehiclePhysics::WorldUp();
  // In the body's axes: the turn that would level it (x pitch, z roll) and its yaw spin (y).
  Vec3 tilt = glm::inverse(t.rotation()) * glm::cross(t.up(), worldUp);
  // Angular velocity is in world axes, so it is turned into the body's to match the per-axis
  // strengths.
  Vec3 spin = glm::inverse(t.rotation()) * body.angularVelocity;
  Vec3 accel(tilt.x * rotationCorrection.x - spin.x * rotationCorrection.x * 0.3f,
             -spin.y * rotationCorrection.y,
             tilt.z * rotationCorrection.z - spin.z * rotationCorrection.z * 0.3f);
  body.AddRelativeTorque(accel, ForceMode::Acceleration);
}

void FlipControl::WatchForTip(float step) {
  const Transform& t = vehicle_->transform();
  bool tipped = glm::dot(t.up(), VehiclePhysics::WorldUp()) < upsideDownDot;
  bool slow = vehicle_->Speed() < maxFlipSpeed;
  // One step upright or at speed restarts the count, so only an unbroken spell leads to a flip.
  upsideDownTime = tipped && slow ? upsideDownTime + step : 0;
  if (upsideDownTime >= flipDelay) FlipOver();
}

void FlipControl::FlipOver() {
  if (!vehicle_ || !vehicle_->rigidBody) return;
  Transform& t = vehicle_->transform();
  Vec3 up = VehiclePhysics::WorldUp();
  // The heading is flattened so the car lands level; a vertical nose has no flat heading, hence
  // the fallbacks before normalizing.
  Vec3 heading = math::ProjectOnPlane(t.forward(), up);
  if (glm::length(heading) < 1e-3f) heading = math::ProjectOnPlane(t.up(), up);  // nose straight down or up
  if (glm::length(heading) < 1e-3f) heading = math::kForward;
  t.SetPositionAndRotation(t.position() + up * flipLift, math::LookRotation(math::Normalized(heading), up));
  vehicle_->rigidBody->velocity = Vec3(0);
  vehicle_->rigidBody->angularVelocity = Vec3(0);
  vehicle_->rigidBody->WakeUp();
  // Starts the count afresh, or the next step could flip the car again.
  upsideDownTime = 0;
}

}  // namespace engine
