/*
 * Turns the pedal inputs into a drive torque and a brake torque on each wheel, once per physics
 * step, through Drive. A step picks the direction, derives the revs from the spin of the driven
 * wheels, shifts if automatic, then shares the torques out by the wheels' factors. The stages
 * share gear, rpm and shiftTimer_, so their order matters: a shift begun in a step already cuts
 * that step's drive. Torques are only stored on the wheels, which turn them into forces
 * themselves, while boost pushes the body directly and bypasses the gearbox.
 */
#include "engine/vehicles/VehicleEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/Wheel.h"

namespace engine {

ENGINE_REGISTER(VehicleEngine) {
  type.Field("torqueCurve", &VehicleEngine::torqueCurve)
      .Field("idleRpm", &VehicleEngine::idleRpm)
      .Field("maxRpm", &VehicleEngine::maxRpm)
      .Field("gearRatios", &VehicleEngine::gearRatios)
      .Field("reverseRatio", &VehicleEngine::reverseRatio)
      .Field("finalDrive", &VehicleEngine::finalDrive)
      .Field("efficiency", &VehicleEngine::efficiency)
      .Field("automatic", &VehicleEngine::automatic)
      .Field("shiftUpRpm", &VehicleEngine::shiftUpRpm)
      .Field("shiftDownRpm", &VehicleEngine::shiftDownRpm)
      .Field("shiftTime", &VehicleEngine::shiftTime)
      .Field("engineBraking", &VehicleEngine::engineBraking)
      .Field("brakeTorque", &VehicleEngine::brakeTorque)
      .Field("ebrakeTorque", &VehicleEngine::ebrakeTorque)
      .Field("reverseBelowSpeed", &VehicleEngine::reverseBelowSpeed)
      .Field("topSpeed", &VehicleEngine::topSpeed)
      .Field("canBoost", &VehicleEngine::canBoost)
      .Field("boostReserve", &VehicleEngine::boostReserve)
      .Field("unlimitedBoost", &VehicleEngine::unlimitedBoost)
      .Field("boostAcceleration", &VehicleEngine::boostAcceleration)
      .Field("boostBurnRate", &VehicleEngine::boostBurnRate)
      .Field("boostRecharge", &VehicleEngine::boostRecharge)
      .Field("boostTopSpeed", &VehicleEngine::boostTopSpeed)
      .Field("engineSound", &VehicleEngine::engineSound)
      .Field("minPitch", &VehicleEngine::minPitch)
      .Field("maxPitch", &VehicleEngine::maxPitch)
      .Field("idleVolume", &VehicleEngine::idleVolume)
      .Field("fullVolume", &VehicleEngine::fullVolume)
      .Field("boosting", &VehicleEngine::boosting)
      .Field("gear", &VehicleEngine::gear)
      .Field("rpm", &VehicleEngine::rpm)
      .Method("Upshift", &VehicleEngine::Upshift)
      .Method("Downshift", &VehicleEngine::Downshift)
      .Method("TorqueAt", &VehicleEngine::TorqueAt);
}

namespace {
// About 9.55, so a wheel turning at 30 rad/s makes about 286 revolutions per minute.
constexpr float kRadPerSecToRpm = 60 / 6.2831853f;
// How fast the revs follow the wheels (rpm per second): quick, but not a jump.
constexpr float kRevRate = 25000;
// Revs a slipping clutch holds at full throttle when pulling away in first gear.
constexpr float kLaunchRpm = 2500;
}  // namespace

// From reverse or neutral this goes straight to first. In top gear it returns before the timer is
// set, so a request that changes nothing costs no drive.
void VehicleEngine::Upshift() {
  if (gear >= GearCount()) return;
  gear = gear < 1 ? 1 : gear + 1;
  shiftTimer_ = shiftTime;
}

// Stops at first gear: neutral and reverse cannot be reached from here.
void VehicleEngine::Downshift() {
  if (gear <= 1) return;
  --gear;
  shiftTimer_ = shiftTime;
}

// Interpolates between neighbouring points and holds the end values beyond them, which needs
// points in rising rpm. On the default curve 2000 rpm lies halfway between 1000 and 3000 and gives
// 210 newton metres.
float VehicleEngine::TorqueAt(float revs) const {
  if (torqueCurve.empty()) return 0;
  if (revs <= torqueCurve.front().x) return torqueCurve.front().y;
  for (size_t i = 1; i < torqueCurve.size(); ++i) {
    Vec2 a = torqueCurve[i - 1], b = torqueCurve[i];
    if (revs <= b.x) return math::Lerp(a.y, b.y, math::InverseLerp(a.x, b.x, revs));
  }
  return torqueCurve.back().y;
}

float VehicleEngine::RevFraction() const { return math::Clamp01(math::InverseLerp(idleRpm, maxRpm, rpm)); }

// The minus sign in reverse carries through to the drive torque and turns the wheels backwards;
// code that needs only the size takes the absolute value. Neutral gives 0, which removes both
// drive and engine braking.
float VehicleEngine::GearRatio() const {
  if (gear < 0) return -reverseRatio;
  if (gear == 0 || gearRatios.empty()) return 0;
  return gearRatios[static_cast<size_t>(std::min(gear, GearCount()) - 1)];
}

void VehicleEngine::Drive(VehicleController& vehicle, float step) {
  float forwardSpeed = vehicle.ForwardSpeed();
  shiftTimer_ = std::max(0.0f, shiftTimer_ - step);
  ChooseDirection(vehicle, forwardSpeed);
  bool reversing = gear < 0;
  // The pedals swap roles in reverse, so they are read only after ChooseDirection has settled the
  // gear.
  float throttle = reversing ? vehicle.brakeInput() : vehicle.accelInput();
  float brake = reversing ? vehicle.accelInput() : vehicle.brakeInput();
  UpdateRpm(vehicle, step);
  if (automatic && gear >= 1 && shiftTimer_ <= 0) AutoShift();
  ApplyDrive(vehicle, throttle, forwardSpeed);
  ApplyBrakes(vehicle, brake);
  UpdateBoost(vehicle, step);
  UpdateSound(throttle);
}

// Sets the gear directly, so no shift pause starts. With both pedals pressed a forward gear stays
// in, because reverse needs the accelerator released.
void VehicleEngine::ChooseDirection(VehicleController& vehicle, float forwardSpeed) {
  // The brake pedal drives backwards once the car has (nearly) stopped, and the
  // accelerator forwards again once a reversing car has.
  if (gear >= 0 && vehicle.brakeInput() > 0 && vehicle.accelInput() <= 0 && forwardSpeed < reverseBelowSpeed)
    gear = -1;
  else if (gear < 0 && vehicle.accelInput() > 0 && forwardSpeed > -reverseBelowSpeed)
    gear = 1;
  else if (gear == 0 && vehicle.accelInput() > 0)
    gear = 1;
}

// The gap between the two thresholds stops the gearbox from hunting. With the default ratios,
// leaving first at 6200 rpm lands at about 4010 in second (6200 * 2.2 / 3.4), well above the 2600
// that would shift back down.
void VehicleEngine::AutoShift() {
  if (rpm > shiftUpRpm && gear < GearCount())
    Upshift();
  else if (rpm < shiftDownRpm && gear > 1)
    Downshift();
}

void VehicleEngine::UpdateRpm(const VehicleController& vehicle, float step) {
  float spin = 0, count = 0;
  for (const Ref<Wheel>& w : vehicle.wheels)
    if (w && w->driveFactor > 0) spin += std::abs(w->spinSpeed), ++count;
  float fromWheels = count > 0 ? spin / count * std::abs(GearRatio()) * finalDrive * kRadPerSecToRpm : 0;
  float throttle = std::max(vehicle.accelInput(), gear < 0 ? vehicle.brakeInput() : 0.0f);
  // Pulling away, the wheels turn too slowly to hold the revs up, so the throttle raises the
  // floor: 900 + 2500 = 3400 rpm at full throttle by default.
  float floor = idleRpm + (std::abs(gear) == 1 || gear == 0 ? throttle * kLaunchRpm : 0);
  // With the drive disconnected the throttle alone sets the floor, up to halfway between idle and
  // the limit (3950 rpm by default).
  if (gear == 0 || shiftTimer_ > 0) floor = idleRpm + throttle * (maxRpm - idleRpm) * 0.5f;
  // The clamp needs idleRpm to be no greater than maxRpm.
  float target = std::clamp(std::max(fromWheels, floor), idleRpm, maxRpm);
  rpm = math::MoveTowards(rpm, target, kRevRate * step);
}

void VehicleEngine::ApplyDrive(VehicleController& vehicle, float throttle, float forwardSpeed) {
  float ratio = GearRatio() * finalDrive;
  bool cut = shiftTimer_ > 0 || rpm >= maxRpm - 1 || std::abs(forwardSpeed) > topSpeed;
  // At 3000 rpm in first on full throttle the defaults give 240 * 3.4 * 3.7 * 0.85, about 2566
  // newton metres, shared by all driven wheels.
  float torque = cut ? 0 : TorqueAt(rpm) * throttle * ratio * efficiency;
  float shares = 0;
  for (const Ref<Wheel>& w : vehicle.wheels)
    if (w) shares += std::max(0.0f, w->driveFactor);
  // Every wheel is written, even with zero, because a wheel keeps its last torque until it is
  // overwritten.
  for (const Ref<Wheel>& w : vehicle.wheels)
    if (w) w->driveTorque = shares > 0 ? torque * std::max(0.0f, w->driveFactor) / shares : 0;
}

void VehicleEngine::ApplyBrakes(VehicleController& vehicle, float brake) {
  float brakeShares = 0, ebrakeShares = 0, driveShares = 0;
  for (const Ref<Wheel>& w : vehicle.wheels) {
    if (!w) continue;
    brakeShares += std::max(0.0f, w->brakeFactor);
    ebrakeShares += std::max(0.0f, w->ebrakeFactor);
    driveShares += std::max(0.0f, w->driveFactor);
  }
  // Off the throttle the engine holds the car back through the driven wheels.
  float offThrottle = gear < 0 ? 1 - vehicle.brakeInput() : 1 - vehicle.accelInput();
  // By default about 121 newton metres at 3000 rpm in first with the pedal released (0.04 * 240 *
  // 3.4 * 3.7), fading to none at full throttle.
  float engineHold = engineBraking * TorqueAt(rpm) * std::abs(GearRatio()) * finalDrive * offThrottle;
  for (const Ref<Wheel>& w : vehicle.wheels) {
    if (!w) continue;
    float t = brakeShares > 0 ? brake * brakeTorque * std::max(0.0f, w->brakeFactor) / brakeShares : 0;
    if (ebrakeShares > 0) t += vehicle.ebrakeInput() * ebrakeTorque * std::max(0.0f, w->ebrakeFactor) / ebrakeShares;
    if (driveShares > 0) t += engineHold * std::max(0.0f, w->driveFactor) / driveShares;
    w->brakeTorque = t;
  }
}

// A full reserve lasts 4 seconds at the default burn rate. Above boostTopSpeed only the push
// stops: boosting stays true and the reserve keeps burning.
void VehicleEngine::UpdateBoost(VehicleController& vehicle, float step) {
  boosting = canBoost && vehicle.boost && (unlimitedBoost || boostReserve > 0);
  if (!boosting) {
    boostReserve = std::min(1.0f, boostReserve + boostRecharge * step);
    return;
  }
  if (vehicle.rigidBody && vehicle.ForwardSpeed() < boostTopSpeed)
    vehicle.rigidBody->AddForce(vehicle.transform().forward() * boostAcceleration, ForceMode::Acceleration);
  if (!unlimitedBoost) boostReserve = std::max(0.0f, boostReserve - boostBurnRate * step);
}

// At full throttle and idle revs the load is 0.7, which gives a volume of about 0.8 with the
// default range.
void VehicleEngine::UpdateSound(float throttle) {
  if (!engineSound) return;
  float revs = RevFraction();
  engineSound->pitch = math::Lerp(minPitch, maxPitch, revs);
  // Mostly the throttle: a car pulling hard is loud before its revs climb.
  float load = math::Clamp01(0.7f * math::Clamp01(throttle) + 0.3f * revs);
  engineSound->volume = math::Lerp(idleVolume, fullVolume, load);
}

}  // namespace engine
