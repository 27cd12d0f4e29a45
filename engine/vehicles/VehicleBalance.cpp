/*
 * Balances a bike with two torques per physics step: one rolls it about its forward axis toward
 * the wanted lean, the other turns it about the world's up to keep a remembered heading. The
 * heading torque acts only with the steering near the middle and a wheel grounded.
 */
#include "engine/vehicles/VehicleBalance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehiclePhysics.h"

namespace engine {

ENGINE_REGISTER(VehicleBalance) {
  type.Field("maxLeanAngle", &VehicleBalance::maxLeanAngle)
      .Field("fullLeanSpeed", &VehicleBalance::fullLeanSpeed)
      .Field("uprightStrength", &VehicleBalance::uprightStrength)
      .Field("uprightDamping", &VehicleBalance::uprightDamping)
      .Field("airStrength", &VehicleBalance::airStrength)
      .Field("headingHold", &VehicleBalance::headingHold)
      .Field("yawDamping", &VehicleBalance::yawDamping)
      .Field("straightSteer", &VehicleBalance::straightSteer)
      .Field("leanAngle", &VehicleBalance::leanAngle);
}

void VehicleBalance::OnCreate() { vehicle_ = GetComponentInParent<VehicleController>(); }

void VehicleBalance::OnPhysicsStep() {
  if (!vehicle_ || !vehicle_->rigidBody) return;
  RigidBody& body = *vehicle_->rigidBody;
  const Transform& t = vehicle_->transform();
  Vec3 worldUp = VehiclePhysics::WorldUp();
  Vec3 forward = t.forward();
  // The floor of 0.1 avoids dividing by zero. At 6 of 12 m/s, half steer asks for 30 * 0.5 * 0.5 =
  // 7.5 degrees.
  float speedShare = math::Clamp01(vehicle_->Speed() / std::max(fullLeanSpeed, 0.1f));
  leanAngle = vehicle_->steerInput() * maxLeanAngle * speedShare;
  // The up the bike should have: the world's up, leaned about the heading (right turns lean right).
  Vec3 wantedUp = math::AngleAxis(-leanAngle, forward) * worldUp;
  Vec3 up = t.up();
  Vec3 axis = glm::cross(up, wantedUp);
  // Only the part of the error about the heading counts, so pitch is left alone. The clamp keeps
  // rounding from pushing asin out of its domain.
  float error = std::asin(std::clamp(glm::dot(axis, forward), -1.0f, 1.0f));
  float rollRate = glm::dot(body.angularVelocity, forward);
  float strength = vehicle_->GroundedWheelCount() > 0 ? 1 : airStrength;
  float accel = (uprightStrength * error - uprightDamping * rollRate) * strength;
  body.AddTorque(forward * accel, ForceMode::Acceleration);
  HoldHeading(body, forward, worldUp);
}

void VehicleBalance::HoldHeading(RigidBody& body, Vec3 forward, Vec3 worldUp) {
  Vec3 flat = forward - worldUp * glm::dot(forward, worldUp);
  const bool straight = std::abs(vehicle_->steerInput()) < straightSteer;
  // A bike pointing almost straight up or down has no flat heading, and normalizing it would
  // divide by nearly zero.
  if (!straight || vehicle_->GroundedWheelCount() == 0 || glm::length(flat) < 1e-3f) {
    heldForward_ = Vec3(0);  // steered or airborne: the heading is the rider's
    return;
  }
  flat = glm::normalize(flat);
  // The held heading is either zero or a unit vector, so a length below 0.5 means none is held
  // yet; the present one is taken and the error starts at 0.
  if (glm::length(heldForward_) < 0.5f) heldForward_ = flat;
  // Signed angle from the held heading to the present one, about the world's up.
  float error = std::atan2(glm::dot(glm::cross(heldForward_, flat), worldUp), glm::dot(heldForward_, flat));
  float yawRate = glm::dot(body.angularVelocity, worldUp);
  body.AddTorque(worldUp * (-headingHold * error - yawDamping * yawRate), ForceMode::Acceleration);
}

}  // namespace engine
