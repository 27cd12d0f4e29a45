/*
 * Drives a hovering vehicle through forces and torques on its rigid body, one physics step per
 * Drive call. Lift runs first and has the hover wheels push the body toward their clamped heights;
 * thrust, steering and levelling follow only while at least one wheel is grounded. The pedals also
 * move a smoothed rev value, which feeds RevFraction and the pitch and volume of the engine sound.
 */
#include "engine/vehicles/HoverEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/HoverWheel.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehiclePhysics.h"

namespace engine {

ENGINE_REGISTER(HoverEngine) {
  type.Field("hoverWheels", &HoverEngine::hoverWheels)
      .Field("minHoverHeight", &HoverEngine::minHoverHeight)
      .Field("maxHoverHeight", &HoverEngine::maxHoverHeight)
      .Field("thrust", &HoverEngine::thrust)
      .Field("reverseThrust", &HoverEngine::reverseThrust)
      .Field("brakeDeceleration", &HoverEngine::brakeDeceleration)
      .Field("maxSpeed", &HoverEngine::maxSpeed)
      .Field("turnRate", &HoverEngine::turnRate)
      .Field("turnResponse", &HoverEngine::turnResponse)
      .Field("lateralGrip", &HoverEngine::lateralGrip)
      .Field("drag", &HoverEngine::drag)
      .Field("levelling", &HoverEngine::levelling)
      .Field("engineSound", &HoverEngine::engineSound)
      .Field("minPitch", &HoverEngine::minPitch)
      .Field("maxPitch", &HoverEngine::maxPitch)
      .Field("idleVolume", &HoverEngine::idleVolume)
      .Field("fullVolume", &HoverEngine::fullVolume)
      .Method("HeightFor", &HoverEngine::HeightFor)
      .Method("GroundedCount", &HoverEngine::GroundedCount);
}

namespace {
constexpr float kDegToRad = 0.01745329f;
}

void HoverEngine::OnStart() {
  // A list that is already filled is kept as it is. Otherwise the search starts at the vehicle's
  // object, or at the engine's own when no controller is found.
  if (!hoverWheels.empty()) return;
  auto* vehicle = GetComponentInParent<VehicleController>();
  const SceneObject& root = vehicle ? vehicle->object() : object();
  for (HoverWheel* w : root.GetComponentsInChildren<HoverWheel>(true)) hoverWheels.emplace_back(w);
}

// Sorts the two limits first, because std::clamp is undefined when low exceeds high. With limits 1
// and 5, a request of 7 gives 5.
float HoverEngine::HeightFor(float requested) const {
  float lo = static_cast<float>(std::min(minHoverHeight, maxHoverHeight));
  float hi = static_cast<float>(std::max(minHoverHeight, maxHoverHeight));
  return std::clamp(requested, lo, hi);
}

int HoverEngine::GroundedCount() const {
  int n = 0;
  for (const Ref<HoverWheel>& w : hoverWheels)
    if (w && w->grounded) ++n;
  return n;
}

float HoverEngine::RevFraction() const { return revs_; }

// Measures against the clamped height: a wheel asked for 7 under a limit of 5 would otherwise
// never count as settled.
bool HoverEngine::Unsettled() const {
  constexpr float kSettled = 0.02f;  // metres off the asked height
  for (const Ref<HoverWheel>& w : hoverWheels)
    if (w && (!w->grounded || std::abs(HeightFor(w->hoverDistance) - w->height) > kSettled)) return true;
  return false;
}

void HoverEngine::Drive(VehicleController& vehicle, float step) {
  if (!vehicle.rigidBody) return;
  Lift(vehicle);
  if (GroundedCount() > 0) {
    Push(vehicle, step);
    Turn(vehicle, step);
    Level(vehicle, step);
  }
  // Moves by at most 2 per second, so a full sweep takes half a second. It comes before the sound
  // check so that RevFraction works without a sound.
  revs_ = math::MoveTowards(revs_, std::max(vehicle.accelInput(), vehicle.brakeInput()), 2 * step);
  if (!engineSound) return;
  engineSound->pitch = math::Lerp(minPitch, maxPitch, revs_);
  engineSound->volume = math::Lerp(idleVolume, fullVolume, revs_);
}

void HoverEngine::Lift(VehicleController& vehicle) {
  if (hoverWheels.empty()) return;
  float share = vehicle.Mass() / static_cast<float>(hoverWheels.size());
  for (const Ref<HoverWheel>& w : hoverWheels)
    if (w) w->Hover(vehicle, HeightFor(w->hoverDistance), share);
}

void HoverEngine::Push(VehicleController& vehicle, float step) {
  RigidBody& body = *vehicle.rigidBody;
  Vec3 up = VehiclePhysics::WorldUp();
  Vec3 heading = math::Normalized(math::ProjectOnPlane(vehicle.transform().forward(), up));
  Vec3 right = glm::cross(up, heading);
  float forwardSpeed = glm::dot(body.velocity, heading);
  float push = 0;
  if (vehicle.accelInput() > 0 && forwardSpeed < maxSpeed) push += thrust * vehicle.accelInput();
  // Above 0.5 m/s forward the pedal brakes; at or below that it pushes backwards, so holding it
  // runs from braking into reverse.
  if (vehicle.brakeInput() > 0)
    push -= forwardSpeed > 0.5f ? brakeDeceleration * vehicle.brakeInput() : reverseThrust * vehicle.brakeInput();
  if (vehicle.accelInput() <= 0 && vehicle.brakeInput() <= 0) push -= forwardSpeed * drag;
  float sideways = glm::dot(body.velocity, right);
  // Capped at 1 so that a long step can stop the slide but not reverse it. Grip 3 with a 0.02 s
  // step removes 6%.
  float keep = std::min(1.0f, lateralGrip * step);
  body.AddForce(heading * push, ForceMode::Acceleration);
  body.AddForce(-right * sideways * keep, ForceMode::VelocityChange);
}

void HoverEngine::Turn(VehicleController& vehicle, float step) {
  RigidBody& body = *vehicle.rigidBody;
  Vec3 up = VehiclePhysics::WorldUp();
  float wanted = vehicle.steerInput() * turnRate * kDegToRad;
  float now = glm::dot(body.angularVelocity, up);
  // Closes part of the gap to the wanted yaw rate: response 4 and a 0.02 s step give 8%, and the
  // cap prevents overshoot.
  float change = (wanted - now) * std::min(1.0f, turnResponse * step);
  body.AddTorque(up * change, ForceMode::VelocityChange);
}

void HoverEngine::Level(VehicleController& vehicle, float step) {
  RigidBody& body = *vehicle.rigidBody;
  Vec3 up = VehiclePhysics::WorldUp();
  Vec3 tilt = glm::cross(vehicle.transform().up(), up);  // axis and sine of the tilt
  Vec3 spin = body.angularVelocity - up * glm::dot(body.angularVelocity, up);
  float k = std::min(1.0f, levelling * step);
  // The tilt sets a levelling spin rate, and the body's spin without its yaw is moved toward it,
  // so Turn's work is left alone.
  body.AddTorque((tilt * levelling - spin) * k, ForceMode::VelocityChange);
}

}  // namespace engine
