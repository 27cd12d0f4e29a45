#include "engine/vehicles/DrivingAssist.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/Wheel.h"

namespace engine {

ENGINE_REGISTER(DrivingAssist) {
  type.Field("rigidBody", &DrivingAssist::rigidBody)
      .Field("yawStability", &DrivingAssist::yawStability)
      .Field("driftYawRate", &DrivingAssist::driftYawRate)
      .Field("slideCorrection", &DrivingAssist::slideCorrection)
      .Field("minSpeed", &DrivingAssist::minSpeed);
}

void DrivingAssist::OnCreate() {
  vehicle_ = GetComponentInParent<VehicleController>();
  if (!rigidBody) rigidBody = vehicle_ && vehicle_->rigidBody ? vehicle_->rigidBody.Get() : GetComponentInParent<RigidBody>();
}

void DrivingAssist::OnPhysicsStep() {
  if (!vehicle_ || !rigidBody || vehicle_->GroundedWheelCount() == 0) return;
  RigidBody& body = *rigidBody;
  float speed = vehicle_->Speed();
  if (speed < minSpeed) return;
  const Transform& t = vehicle_->transform();
  Vec3 up = t.up();
  float step = Time::fixedDeltaTime();
  // Yaw the steering does not ask for (a spin) is damped; a steered drift keeps up to driftYawRate.
  float yawRate = glm::dot(body.angularVelocity, up);
  float allowed = std::abs(vehicle_->steerInput()) * driftYawRate;
  float excess = std::abs(yawRate) > allowed ? yawRate - std::copysign(allowed, yawRate) : 0;
  body.AddTorque(-up * excess * yawStability, ForceMode::Acceleration);
  // Part of the sideways slide is turned back into forward motion, so a drift carries on.
  Vec3 right = t.right();
  float sideways = glm::dot(body.velocity, right);
  float turned = sideways * std::min(1.0f, slideCorrection * step);
  Vec3 forward = t.forward() * (glm::dot(body.velocity, t.forward()) >= 0 ? 1.0f : -1.0f);
  body.AddForce(-right * turned + forward * std::abs(turned), ForceMode::VelocityChange);
}

}  // namespace engine
