/*
 * Watches a vehicle for jumps, flips, rolls, drifts and wheelies, and turns them into points and a
 * text. Three trackers run in each physics step, and each keeps its own timers and puts an entry
 * in the shared list of running stunts while its stunt lasts. The text is written last so that it
 * shows the list as this step left it. Flips pay as they are completed, while jumps, drifts and
 * wheelies pay when they end.
 */
#include "engine/vehicles/StuntDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehiclePhysics.h"
#include "engine/vehicles/Wheel.h"

namespace engine {

ENGINE_REGISTER(StuntDetector) {
  type.Field("minAirTime", &StuntDetector::minAirTime)
      .Field("jumpPointsPerMetre", &StuntDetector::jumpPointsPerMetre)
      .Field("flipPoints", &StuntDetector::flipPoints)
      .Field("driftAngle", &StuntDetector::driftAngle)
      .Field("driftMinSpeed", &StuntDetector::driftMinSpeed)
      .Field("driftEndDelay", &StuntDetector::driftEndDelay)
      .Field("driftPointsPerMetre", &StuntDetector::driftPointsPerMetre)
      .Field("driftModeDistance", &StuntDetector::driftModeDistance)
      .Field("wheelieMinTime", &StuntDetector::wheelieMinTime)
      .Field("wheeliePointsPerSecond", &StuntDetector::wheeliePointsPerSecond)
      .Field("wheelieMinSpeed", &StuntDetector::wheelieMinSpeed)
      .Field("jumpLabel", &StuntDetector::jumpLabel)
      .Field("flipLabel", &StuntDetector::flipLabel)
      .Field("rollLabel", &StuntDetector::rollLabel)
      .Field("driftLabel", &StuntDetector::driftLabel)
      .Field("wheelieLabel", &StuntDetector::wheelieLabel)
      .Field("stuntText", &StuntDetector::stuntText)
      .Field("drifting", &StuntDetector::drifting)
      .Field("driftMode", &StuntDetector::driftMode)
      .Field("score", &StuntDetector::score)
      .Field("driftPoints", &StuntDetector::driftPoints)
      .Field("driftDistance", &StuntDetector::driftDistance)
      .Field("airTime", &StuntDetector::airTime)
      .Method("ResetScore", &StuntDetector::ResetScore)
      .Method("ClearDrift", &StuntDetector::ClearDrift);
}

namespace {
constexpr float kTurn = 6.2831853f;
// Sliding further round than this is going backwards, not drifting.
constexpr float kMaxDriftAngle = 100;
}  // namespace

void StuntDetector::OnCreate() { vehicle_ = GetComponentInParent<VehicleController>(); }

void StuntDetector::OnDisable() {
  // Stunts under way end without points; the total stays.
  ClearDrift();
  airborne_ = false;
  wheelieTime_ = 0;
  stunts.clear();
  stuntText.clear();
}

// The trackers' timers are left alone, so a jump or wheelie under way carries on and lists itself
// again in the next step.
void StuntDetector::ResetScore() {
  score = 0;
  driftPoints = 0;
  driftDistance = 0;
  stunts.clear();
  stuntText.clear();
}

// Ends a drift without paying it; EndDrift is the way that pays.
void StuntDetector::ClearDrift() {
  drifting = false;
  driftMode = false;
  driftDistance = 0;
  driftPoints = 0;
  noSlideTime_ = 0;
  Drop(driftLabel);
}

void StuntDetector::OnPhysicsStep() {
  if (!vehicle_ || !vehicle_->rigidBody) return;
  float step = Time::fixedDeltaTime();
  TrackAir(step);
  TrackDrift(step);
  TrackWheelie(step);
  WriteText();
}

void StuntDetector::TrackAir(float step) {
  const Transform& t = vehicle_->transform();
  bool grounded = vehicle_->GroundedWheelCount() > 0;
  // One wheel on the ground is enough to end the jump.
  if (grounded) {
    if (airborne_) Land();
    return;
  }
  // The first step in the air fixes the take-off point and clears what the last jump left.
  if (!airborne_) {
    airborne_ = true;
    takeOff_ = t.position();
    airTime = 0;
    pitchRollTurns_ = Vec3(0);
  }
  airTime += step;
  Vec3 spin = glm::inverse(t.rotation()) * vehicle_->rigidBody->angularVelocity;
  // Spin is summed in the body's axes, x for flips and z for rolls. It is signed, so turning back
  // cancels. The sum runs before the minimum time is checked, so early rotation counts.
  pitchRollTurns_ += spin * step;
  if (airTime < minAirTime) return;
  Running(jumpLabel).progress = airTime;
  auto countTurns = [&](const std::string& label, float radians) {
    // Only whole turns count: 400 degrees is one, 720 is two.
    int turns = static_cast<int>(std::abs(radians) / kTurn);
    if (turns <= 0) return;
    Stunt& s = Running(label);
    // Pays just the turns gained since the last count, so a finished flip is not paid again in
    // every later step.
    if (turns > s.count) AddPoints(flipPoints * static_cast<float>(turns - s.count));
    s.count = turns;
  };
  countTurns(flipLabel, pitchRollTurns_.x);
  countTurns(rollLabel, pitchRollTurns_.z);
}

void StuntDetector::Land() {
  airborne_ = false;
  if (airTime >= minAirTime) {
    Vec3 up = VehiclePhysics::WorldUp();
    // Measured flat from take-off to landing, so a straight drop earns nothing for its height.
    float length = glm::length(math::ProjectOnPlane(vehicle_->transform().position() - takeOff_, up));
    if (length > 0) AddPoints(length * jumpPointsPerMetre);
  }
  Drop(jumpLabel);
  Drop(flipLabel);
  Drop(rollLabel);
  airTime = 0;
}

void StuntDetector::TrackDrift(float step) {
  const Transform& t = vehicle_->transform();
  Vec3 up = VehiclePhysics::WorldUp();
  Vec3 motion = math::ProjectOnPlane(vehicle_->rigidBody->velocity, up);
  float speed = glm::length(motion);
  bool grounded = vehicle_->GroundedWheelCount() > 0;
  // Almost at rest the direction of motion is noise, so the angle is taken as zero.
  float angle = speed > 0.1f ? math::Angle(motion, math::ProjectOnPlane(t.forward(), up)) : 0;
  bool sliding = grounded && speed >= driftMinSpeed && angle >= driftAngle && angle <= kMaxDriftAngle;
  if (sliding) {
    drifting = true;
    noSlideTime_ = 0;
    // Distance along the path, not from the starting point: 15 m/s over 0.02 s adds 0.3 m.
    driftDistance += speed * step;
    driftPoints = driftDistance * driftPointsPerMetre;
    driftMode = driftDistance > driftModeDistance;
    Running(driftLabel).progress = driftDistance;
    return;
  }
  if (!drifting) return;
  // A pause shorter than driftEndDelay does not end the drift; sliding again resets this timer and
  // the distance goes on growing.
  noSlideTime_ += step;
  if (noSlideTime_ >= driftEndDelay) EndDrift();
}

void StuntDetector::EndDrift() {
  // Copied first, because ClearDrift zeroes driftPoints.
  float points = driftPoints;
  ClearDrift();
  if (points > 0) AddPoints(points);
}

void StuntDetector::TrackWheelie(float step) {
  const Transform& t = vehicle_->transform();
  int front = 0, rear = 0;
  for (const Ref<Wheel>& w : vehicle_->wheels) {
    if (!w || !w->grounded) continue;
    // Front or rear is judged by where the wheel sits along the vehicle's forward axis, relative
    // to its origin.
    bool isFront = glm::dot(w->transform().position() - t.position(), t.forward()) > 0;
    ++(isFront ? front : rear);
  }
  bool wheelie = rear > 0 && front == 0 && vehicle_->ForwardSpeed() > wheelieMinSpeed;
  if (wheelie) {
    wheelieTime_ += step;
    if (wheelieTime_ >= wheelieMinTime) Running(wheelieLabel).progress = wheelieTime_;
    return;
  }
  // The same threshold as for showing it, so a wheelie too short to appear in the text earns
  // nothing.
  if (wheelieTime_ >= wheelieMinTime) AddPoints(wheelieTime_ * wheeliePointsPerSecond);
  wheelieTime_ = 0;
  Drop(wheelieLabel);
}

void StuntDetector::AddPoints(float points) {
  score += points;
  if (onScore) onScore(score);
}

// Finds the entry by label or adds an empty one, so stunts that share a label share an entry. The
// reference points into the vector: use it at once, as adding or dropping entries can invalidate
// it.
StuntDetector::Stunt& StuntDetector::Running(const std::string& name) {
  for (Stunt& s : stunts)
    if (s.name == name) return s;
  stunts.push_back({name, 0, 0});
  return stunts.back();
}

// Does nothing when the label is not listed, so callers need not check first.
void StuntDetector::Drop(const std::string& name) {
  std::erase_if(stunts, [&](const Stunt& s) { return s.name == name; });
}

void StuntDetector::WriteText() {
  std::string text;
  char buffer[32];
  for (const Stunt& s : stunts) {
    if (!text.empty()) text += '\n';
    // A count takes precedence over progress: two flips end in " x2", while a jump of 1.5 seconds
    // ends in " 1.5". Only this suffix goes through the buffer, so long labels are not cut.
    if (s.count > 0)
      std::snprintf(buffer, sizeof buffer, " x%d", s.count);
    else
      std::snprintf(buffer, sizeof buffer, " %.1f", static_cast<double>(s.progress));
    text += s.name + buffer;
  }
  if (text != stuntText) stuntText = std::move(text);
}

}  // namespace engine
