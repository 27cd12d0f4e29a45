/*
 * Flies a helicopter by turning stick positions into rotor thrust and body torques. Each physics
 * step reads the sticks, works out the force wanted, spools the engine toward it, and then applies
 * lift, steering and drag in turn. Climb control is a model of the same lift and drag that are
 * applied later, so a change to one side has to be matched on the other. Blade strikes gather in a
 * spin value that the next step uses up.
 */
#include "engine/vehicles/HeliController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/vehicles/VehiclePhysics.h"

namespace engine {

ENGINE_REGISTER(HeliController) {
  using Self = HeliController;
  type.Field("rigidBody", &Self::rigidBody)
      .Field("controlsEnabled", &Self::controlsEnabled)
      .Field("cameraPoint", &Self::cameraPoint)
      .Field("engineForce", &Self::engineForce)
      .Field("maxEngineForce", &Self::maxEngineForce)
      .Field("bladesHitting", &Self::bladesHitting)
      .Field("collectiveAxis", &Self::collectiveAxis)
      .Field("pedalAxis", &Self::pedalAxis)
      .Field("rollAxis", &Self::rollAxis)
      .Field("pitchAxis", &Self::pitchAxis)
      .Field("spoolRate", &Self::spoolRate)
      .Field("spoolDownRate", &Self::spoolDownRate)
      .Field("idleDownRate", &Self::idleDownRate)
      .Field("descentRate", &Self::descentRate)
      .Field("hoverHold", &Self::hoverHold)
      .Field("densityHeight", &Self::densityHeight)
      .Field("maxTilt", &Self::maxTilt)
      .Field("tiltResponse", &Self::tiltResponse)
      .Field("turnRate", &Self::turnRate)
      .Field("turnResponse", &Self::turnResponse)
      .Field("angularDamping", &Self::angularDamping)
      .Field("drag", &Self::drag)
      .Field("verticalDrag", &Self::verticalDrag)
      .Field("hitSpin", &Self::hitSpin)
      .Field("sinkRate", &Self::sinkRate)
      .Field("groundProbe", &Self::groundProbe)
      .Field("groundMask", &Self::groundMask)
      .Method("AddTurnImpulse", &Self::AddTurnImpulse)
      .Method("PowerFraction", &Self::PowerFraction)
      .Method("AirDensity", &Self::AirDensity)
      .Method("TargetForce", &Self::TargetForce)
      .Method("NearGround", &Self::NearGround);
}

void HeliController::OnCreate() {
  if (!rigidBody) rigidBody = GetComponent<RigidBody>();
}

// Strikes add up until the next physics step, which applies or discards the sum.
void HeliController::AddTurnImpulse(float force) { spin_ += force; }

float HeliController::PowerFraction() const { return maxEngineForce > 0 ? engineForce / maxEngineForce : 0; }

float HeliController::AirDensity() const {
  // Heights below zero count as zero, so density never exceeds 1. With the default 800 m it is
  // about 0.37 at 800 m up.
  float height = std::max(0.0f, transform().position().y);
  return densityHeight > 0 ? std::exp(-height / densityHeight) : 1;
}

float HeliController::ForceForClimb(float climbRate) const {
  if (!rigidBody) return 0;
  Vec3 up = VehiclePhysics::WorldUp();
  float verticalSpeed = glm::dot(rigidBody->velocity, up);
  float g = glm::length(Physics::gravity());
  // The floor of 0.5 is reached at 60 degrees of tilt; past that the force is no longer raised, so
  // tilt at most doubles it.
  float upright = std::max(0.5f, glm::dot(transform().up(), up));  // a tilted rotor lifts less
  // Weight, the air's drag at the asked rate, and a pull toward that rate.
  float lift = g + verticalDrag * climbRate + hoverHold * (climbRate - verticalSpeed);
  // Undoes what Lift applies: thrust times density along the body's up. Level at height 0 and with
  // no vertical speed, a climb rate of 0 gives mass times gravity; sinking at 2 m/s adds 3 m/s² at
  // the default hoverHold.
  float force = rigidBody->mass * lift / (AirDensity() * upright);
  return std::clamp(force, 0.0f, maxEngineForce);
}

HeliController::Sticks HeliController::ReadSticks() const {
  // Centred sticks make Steer level the body and stop its turning when nobody flies.
  if (!controlsEnabled) return {};
  return {Input::GetAxis(collectiveAxis), Input::GetAxis(pedalAxis), Input::GetAxis(rollAxis),
          Input::GetAxis(pitchAxis)};
}

float HeliController::TargetForce() const {
  if (!controlsEnabled) return NearGround() ? 0 : ForceForClimb(-sinkRate);
  // The two halves meet at the centre, where both give the hover force. A stick at 0.5 asks for
  // halfway between hover and maximum; at -0.5 it asks for a descent of 4 m/s by default.
  float collective = ReadSticks().collective;
  // Above the middle the stick asks for power, below it for a rate of descent.
  if (collective >= 0) return math::Lerp(ForceForClimb(0), maxEngineForce, collective);
  return ForceForClimb(collective * descentRate);
}

bool HeliController::NearGround() const {
  PhysicsWorld* physics = PhysicsWorld::Of(world());
  if (!physics || !rigidBody) return false;
  Vec3 up = VehiclePhysics::WorldUp();
  // Cast along world down, not the body's, so tilt does not change the answer, and past the
  // craft's own body.
  return physics->RayCastIgnoring(*rigidBody, transform().position(), -up, groundProbe, static_cast<unsigned>(groundMask))
      .has_value();
}

void HeliController::OnPhysicsStep() {
  if (!rigidBody || rigidBody->isKinematic) return;
  float step = Time::fixedDeltaTime();
  Sticks sticks = ReadSticks();
  const bool leftOnTheGround = !controlsEnabled && NearGround();
  const float target = leftOnTheGround ? 0 : TargetForce();
  // Rates are shares of the maximum per second: by default a full spool up takes 2 seconds, and
  // idling down from full takes 20.
  float rate = target > engineForce ? spoolRate : spoolDownRate;
  if (leftOnTheGround) rate = idleDownRate;  // the rotor runs down slowly
  engineForce = math::MoveTowards(engineForce, target, rate * maxEngineForce * step);
  engineForce = std::clamp(engineForce, 0.0f, maxEngineForce);
  // Lift, torque and drag are all skipped here. Clearing the strikes keeps them from being
  // released when someone takes the controls.
  if (engineForce <= 0 && !controlsEnabled) {
    spin_ = 0;  // parked with the engine off: the body is left to rest
    return;
  }
  Lift();
  Steer(sticks, step);
  Drag();
}

void HeliController::Lift() {
  // Thrust follows the body's up axis, so tilting trades height for sideways pull; ForceForClimb
  // makes up for the loss.
  rigidBody->AddForce(transform().up() * (engineForce * AirDensity()), ForceMode::Force);
}

void HeliController::Steer(const Sticks& sticks, float step) {
  RigidBody& body = *rigidBody;
  const Transform& t = transform();
  Vec3 up = VehiclePhysics::WorldUp();
  Vec3 heading = math::ProjectOnPlane(t.forward(), up);
  if (glm::length(heading) < 1e-3f) heading = math::ProjectOnPlane(t.up(), up) * -1.0f;  // nose straight down
  Quat level = math::LookRotation(math::Normalized(heading), up);
  // Positive pitch dips the nose; a roll to the right is a negative turn about the heading.
  Quat wanted = level * math::Euler(sticks.pitch * maxTilt, 0, -sticks.roll * maxTilt);
  Vec3 tiltError = glm::cross(t.up(), wanted * math::kUp);  // axis times the sine of the angle
  // Spin is split into yaw and the rest, so the pedals and the levelling do not work against each
  // other.
  float yawRate = glm::dot(body.angularVelocity, up);
  Vec3 tiltSpin = body.angularVelocity - up * yawRate;
  // The error times tiltResponse is the spin wanted, and a share of the gap to it is closed in
  // this step. Capping the share at 1 prevents overshoot on long steps: 6 per second over 0.02 s
  // closes 12 percent.
  Vec3 tiltChange = (tiltError * tiltResponse - tiltSpin) * std::min(1.0f, angularDamping * step);
  float yawChange = (sticks.pedal * turnRate * math::kDeg2Rad - yawRate) * std::min(1.0f, turnResponse * step);
  body.AddTorque(tiltChange + up * yawChange, ForceMode::VelocityChange);
  // A turn impulse of 10 gives 4 rad/s² at the default hitSpin, for this step alone.
  if (spin_ != 0) body.AddTorque(up * (spin_ * hitSpin), ForceMode::Acceleration);
  spin_ = 0;
}

void HeliController::Drag() {
  RigidBody& body = *rigidBody;
  Vec3 up = VehiclePhysics::WorldUp();
  float vertical = glm::dot(body.velocity, up);
  Vec3 horizontal = body.velocity - up * vertical;
  // Acceleration mode makes the drag independent of mass. ForceForClimb counts on this same
  // vertical term.
  body.AddForce(-horizontal * drag - up * (vertical * verticalDrag), ForceMode::Acceleration);
}

}  // namespace engine
