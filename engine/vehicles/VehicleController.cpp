/*
 * Runs a vehicle's physics step from inputs that persist between calls. Setters only store clamped
 * values; `OnPhysicsStep` consumes them, passing through the sleep check, the wheels' ground
 * casts, the motor, the steering and the tyre forces, then either air control or downforce. The
 * motor and the steering leave their results on the wheels, so they must run before the tyre
 * forces. The query methods read the body and the wheels' current contacts, and fall back to the
 * body's own axes when nothing touches the ground.
 */
#include "engine/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/HoverEngine.h"
#include "engine/vehicles/HoverWheel.h"
#include "engine/vehicles/VehicleEngine.h"
#include "engine/vehicles/VehiclePhysics.h"
#include "engine/vehicles/Wheel.h"

namespace engine {

// The pedal and axis inputs are registered as properties with their setters, so writes by name are
// clamped too. `boost` and the two held shift amounts are plain fields and take the value as
// given.
ENGINE_REGISTER(VehicleController) {
  type.Field("rigidBody", &VehicleController::rigidBody)
      .Field("crashSource", &VehicleController::crashSource)
      .Field("motor", &VehicleController::motor)
      .Field("wheels", &VehicleController::wheels)
      .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .Field("steerAngleAtSpeed", &VehicleController::steerAngleAtSpeed)
      .Field("fastSpeed", &VehicleController::fastSpeed)
      .Field("steerSpeed", &VehicleController::steerSpeed)
      .Field("centerOfMass", &VehicleController::centerOfMass)
      .Field("overrideCenterOfMass", &VehicleController::overrideCenterOfMass)
      .Field("airControl", &VehicleController::airControl)
      .Field("downforce", &VehicleController::downforce)
      .Field("tyreForceHeight", &VehicleController::tyreForceHeight)
      .Field("groundMask", &VehicleController::groundMask)
      .Field("restAfter", &VehicleController::restAfter)
      .Field("cameraDistance", &VehicleController::cameraDistance)
      .Field("cameraHeight", &VehicleController::cameraHeight)
      .Field("crashClips", &VehicleController::crashClips)
      .Field("crashSpeed", &VehicleController::crashSpeed)
      .Field("loudCrashSpeed", &VehicleController::loudCrashSpeed)
      .Field("boost", &VehicleController::boost)
      .Field("upshiftHeld", &VehicleController::upshiftHeld)
      .Field("downshiftHeld", &VehicleController::downshiftHeld)
      .Property("accelInput", &VehicleController::accelInput, &VehicleController::SetAccelerate)
      .Property("brakeInput", &VehicleController::brakeInput, &VehicleController::SetBrake)
      .Property("ebrakeInput", &VehicleController::ebrakeInput, &VehicleController::SetEBrake)
      .Property("steerInput", &VehicleController::steerInput, &VehicleController::SetSteer)
      .Property("yawInput", &VehicleController::yawInput, &VehicleController::SetYaw)
      .Property("pitchInput", &VehicleController::pitchInput, &VehicleController::SetPitch)
      .Property("rollInput", &VehicleController::rollInput, &VehicleController::SetRoll)
      .Method("SetAccelerate", &VehicleController::SetAccelerate)
      .Method("SetBrake", &VehicleController::SetBrake)
      .Method("SetEBrake", &VehicleController::SetEBrake)
      .Method("SetSteer", &VehicleController::SetSteer)
      .Method("SetYaw", &VehicleController::SetYaw)
      .Method("SetPitch", &VehicleController::SetPitch)
      .Method("SetRoll", &VehicleController::SetRoll)
      .Method("Upshift", &VehicleController::Upshift)
      .Method("Downshift", &VehicleController::Downshift)
      .Method("GroundedWheelCount", &VehicleController::GroundedWheelCount)
      .Method("Speed", &VehicleController::Speed)
      .Method("ForwardSpeed", &VehicleController::ForwardSpeed)
      .Method("GroundFrame", &VehicleController::GroundFrame)
      .Method("GroundNormal", &VehicleController::GroundNormal)
      .Method("Heading", &VehicleController::Heading);
}

namespace {
// Below these the body counts as still (m/s and rad/s).
constexpr float kStillSpeed = 0.05f;
constexpr float kStillSpin = 0.05f;
// Held shift amounts past this count as a press.
constexpr float kHeldPress = 0.5f;
}  // namespace

void VehicleController::SetAccelerate(float amount) { accel_ = math::Clamp01(amount); }
void VehicleController::SetBrake(float amount) { brake_ = math::Clamp01(amount); }
void VehicleController::SetEBrake(float amount) { ebrake_ = math::Clamp01(amount); }
void VehicleController::SetSteer(float amount) { steer_ = math::Clamp(amount, -1, 1); }
void VehicleController::SetYaw(float amount) { yaw_ = math::Clamp(amount, -1, 1); }
void VehicleController::SetPitch(float amount) { pitch_ = math::Clamp(amount, -1, 1); }
void VehicleController::SetRoll(float amount) { roll_ = math::Clamp(amount, -1, 1); }

// Does nothing when the motor is a hover engine or unset, because `Engine` then returns null.
void VehicleController::Upshift() {
  if (VehicleEngine* e = Engine()) e->Upshift();
}

void VehicleController::Downshift() {
  if (VehicleEngine* e = Engine()) e->Downshift();
}

VehicleEngine* VehicleController::Engine() const { return dynamic_cast<VehicleEngine*>(motor.Get()); }
HoverEngine* VehicleController::Hover() const { return dynamic_cast<HoverEngine*>(motor.Get()); }

// Counts rolling wheels and the hover engine's grounded points together, so the airborne and
// resting checks work for both kinds of vehicle.
int VehicleController::GroundedWheelCount() const {
  int n = 0;
  for (const Ref<Wheel>& w : wheels)
    if (w && w->grounded) ++n;
  if (HoverEngine* hover = Hover()) n += hover->GroundedCount();
  return n;
}

float VehicleController::Speed() const { return rigidBody ? glm::length(rigidBody->velocity) : 0; }

float VehicleController::ForwardSpeed() const {
  return rigidBody ? glm::dot(rigidBody->velocity, transform().forward()) : 0;
}

// The small floor keeps the result above zero, so callers may divide by it.
float VehicleController::Mass() const { return rigidBody ? std::max(rigidBody->mass, 1e-3f) : 1; }

// Adds up the normals of the wheels that touch and normalizes the sum, which averages their
// directions: two wheels on flat road and two on a slope give a normal in between. With no contact
// the sum stays exactly zero and the body's up stands in.
Vec3 VehicleController::GroundNormal() const {
  Vec3 sum(0);
  for (const Ref<Wheel>& w : wheels)
    if (w && w->grounded) sum += w->contactNormal;
  if (HoverEngine* hover = Hover())
    for (const Ref<HoverWheel>& w : hover->hoverWheels)
      if (w && w->grounded) sum += w->groundNormal;
  return sum == Vec3(0) ? transform().up() : math::Normalized(sum);
}

// Flattens the body's forward onto the ground plane. If forward points straight along the normal
// nothing is left to normalize, so the raw forward is returned.
Vec3 VehicleController::Heading() const {
  Vec3 n = GroundNormal();
  Vec3 along = math::ProjectOnPlane(transform().forward(), n);
  return along == Vec3(0) ? transform().forward() : math::Normalized(along);
}

// The normal is passed as the look direction and the heading as up, which gives the swapped axes
// callers rely on. Exchanging the arguments would turn everything placed with this frame.
Quat VehicleController::GroundFrame() const { return math::LookRotation(GroundNormal(), Heading()); }

void VehicleController::OnCreate() {
  VehiclePhysics::StepFactor();  // remember the first step length before slow motion can change it
  FindParts();
}

// Fills only what is unset, so parts assigned by content are kept and a second call is harmless.
// Wheels are searched for only when the list is empty; a partly filled list is taken as complete.
void VehicleController::FindParts() {
  if (!rigidBody) rigidBody = GetComponent<RigidBody>();
  if (!motor) motor = GetComponentInChildren<VehicleMotor>(true);
  if (!crashSource) crashSource = GetComponent<AudioSource>();
  if (wheels.empty())
    for (Wheel* w : object().GetComponentsInChildren<Wheel>(true)) wheels.emplace_back(w);
}

// Looks again for parts that were still missing at creation, and sets the centre of mass only once
// the body has had this second chance to be found.
void VehicleController::OnStart() {
  FindParts();
  if (rigidBody && overrideCenterOfMass) rigidBody->SetCenterOfMass(centerOfMass);
}

// Still time counted before a switch-off must not put the car to sleep at once when it returns.
void VehicleController::OnEnable() { stillTime_ = 0; }

// Returns true when the rest of the physics step can be skipped. The handbrake is not part of the
// idle test, so holding it alone does not keep a car awake.
bool VehicleController::Resting(float step) {
  // A car left alone stops costing: once still without input its body sleeps,
  // and it stays asleep until a driver touches the pedals or something hits it.
  bool idle = accel_ <= 0 && brake_ <= 0 && steer_ == 0 && !boost && !(motor && motor->Unsettled());
  // The comma resets the timer and returns false, so the wait starts over after each touch of the
  // inputs.
  if (!idle) return stillTime_ = 0, false;
  if (rigidBody->IsSleeping()) return true;
  bool still = glm::length(rigidBody->velocity) < kStillSpeed && glm::length(rigidBody->angularVelocity) < kStillSpin;
  stillTime_ = still ? stillTime_ + step : 0;
  // The time must be unbroken, as one moving step sets it back to 0. Requiring a grounded wheel
  // keeps a car that hangs almost motionless off its wheels from being frozen there.
  if (stillTime_ < restAfter || GroundedWheelCount() == 0) return false;
  rigidBody->Sleep();
  return true;
}

void VehicleController::OnPhysicsStep() {
  if (!rigidBody) return;
  float step = Time::fixedDeltaTime();
  if (Resting(step)) return;
  for (const Ref<Wheel>& w : wheels)
    if (w) w->CastSuspension(*this);
  // Shifts come before `Drive`, so a gear picked now already counts in this step's torque.
  ShiftsHeld();
  if (motor) motor->Drive(*this, step);
  Steer(step);
  for (const Ref<Wheel>& w : wheels)
    if (w) w->ApplyForces(*this, step);
  if (GroundedWheelCount() == 0)
    AirControl();
  else
    Downforce();
}

// Acts on the moment an amount rises past the threshold. Held at 1 for many steps it shifts once,
// and it must drop to 0.5 or below before it can shift again.
void VehicleController::ShiftsHeld() {
  bool up = upshiftHeld > kHeldPress, down = downshiftHeld > kHeldPress;
  if (up && !upHeldBefore_) Upshift();
  if (down && !downHeldBefore_) Downshift();
  upHeldBefore_ = up;
  downHeldBefore_ = down;
}

// Two limits apply. The smoothed input moves by at most `steerSpeed * step`, so the default 4
// takes 0.25 s from centre to full. The angle range then narrows with speed: at 15 m/s, half of
// `fastSpeed`, full steer means 23.5 degrees instead of 35. `steerFactor` scales this for each
// wheel, and 0 keeps a wheel straight.
void VehicleController::Steer(float step) {
  steerNow_ = math::MoveTowards(steerNow_, steer_, steerSpeed * step);
  float fast = math::Clamp01(Speed() / std::max(fastSpeed, 0.1f));
  float range = math::Lerp(maxSteerAngle, steerAngleAtSpeed, fast);
  for (const Ref<Wheel>& w : wheels)
    if (w) w->steerAngle = steerNow_ * range * w->steerFactor;
}

void VehicleController::AirControl() {
  if (yaw_ == 0 && pitch_ == 0 && roll_ == 0) return;
  // Yaw turns about the body's up, pitch about its right, roll about its forward.
  Vec3 spin(pitch_, yaw_, -roll_);
  // Acceleration mode leaves mass out of it, so heavy and light vehicles turn equally fast in the
  // air.
  rigidBody->AddRelativeTorque(spin * airControl, ForceMode::Acceleration);
}

// Grows with the square of forward speed, so reversing presses down as well. For 1200 kg at 20 m/s
// with the default 0.5 it is 0.5 * 400 * 1.2 = 240 N, along the body's down and not the world's.
void VehicleController::Downforce() {
  float v = ForwardSpeed();
  if (downforce <= 0 || v == 0) return;
  rigidBody->AddForce(-transform().up() * (downforce * v * v * Mass() / 1000));
}

void VehicleController::OnFrame() {
  if (rigidBody && rigidBody->IsSleeping()) return;  // a parked car's wheels stand still
  float dt = Time::deltaTime();
  for (const Ref<Wheel>& w : wheels)
    if (w) w->UpdateVisual(dt);
}

// Hits below `crashSpeed` are silent. From there volume rises from 0.3 to 1 at `loudCrashSpeed`:
// with the defaults an impact of 9.5 m/s lies halfway and plays at 0.65. The clip list is checked
// before a random element is taken from it.
void VehicleController::OnCollisionEnter(const Collision& collision) {
  float impact = glm::length(collision.relativeVelocity);
  if (impact < crashSpeed || !crashSource || crashClips.empty()) return;
  const auto& clip = Random::Element(crashClips);
  float loudness = math::Clamp01(math::InverseLerp(crashSpeed, loudCrashSpeed, impact));
  crashSource->PlayOneShot(clip, 0.3f + 0.7f * loudness);
}

}  // namespace engine
