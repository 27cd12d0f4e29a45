/*
 * Keeps the state of a golf round and drives its camera from one late-frame pass: the test for a
 * holed ball comes first, so the camera already uses the ball's place in the cup. OnStart records
 * the tee poses of ball and aim, and NewRound restores them on later enables. Golfer::HitBall
 * feeds the round from outside: it raises followBall, which switches the camera from tee view to
 * chase, and calls CountStroke. Once holed is set, the hole test here and further strikes there
 * stop until NewRound clears it.
 */
#include "game/activities/GolfManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(GolfManager) {
  using Self = GolfManager;
  type.Field("golfCam", &Self::golfCam)
      .Field("golfBall", &Self::golfBall)
      .Field("targetHole", &Self::targetHole)
      .Field("camTargetPos", &Self::camTargetPos)
      .Field("followBall", &Self::followBall)
      .Field("camOffset", &Self::camOffset)
      .Field("strokes", &Self::strokes)
      .Field("holed", &Self::holed)
      .Field("holeReach", &Self::holeReach)
      .Field("holeMaxSpeed", &Self::holeMaxSpeed)
      .Field("strokesTxt", &Self::strokesTxt)
      .Field("holeTxt", &Self::holeTxt)
      .Field("aim", &Self::aim)
      .Field("roundControls", &Self::roundControls)
      .Method("CountStroke", &Self::CountStroke)
      .Method("NewRound", &Self::NewRound);
}

namespace {
constexpr float kAboveHole = 3;
constexpr float kApproachRate = 2;  // of the remaining way per second
}  // namespace

void GolfManager::OnStart() {
  // Points from the tee view to the ball, so the camera's place is the ball minus this offset;
  // FollowCamera turns the offset before subtracting it.
  if (golfBall && camTargetPos) camOffset = golfBall->transform().position() - camTargetPos->transform().position();
  if (golfCam && targetHole) golfCam->transform().SetPosition(targetHole->transform().position() + engine::math::kUp * kAboveHole);
  if (golfBall) teeBall_ = golfBall->transform().position();
  if (aim) teeAimPos_ = aim->transform().position(), teeAim_ = aim->transform().rotation();
  // Set last: until the tee poses are recorded, NewRound would move the ball to the
  // zero-initialised teeBall_.
  teeKnown_ = true;
}

// The set is switched on for every visit to the tee; the first one is set up
// by OnStart.
void GolfManager::OnEnable() {
  if (teeKnown_) NewRound();
}

void GolfManager::NewRound() {
  strokes = 0;
  holed = false;
  followBall = false;
  if (golfBall) {
    if (auto* body = golfBall->GetComponent<engine::RigidBody>()) {
      // DropInHole leaves the body kinematic; unless that is undone, the next strike's impulse
      // would not move the ball.
      body->isKinematic = false;
      body->velocity = engine::Vec3(0);
      body->angularVelocity = engine::Vec3(0);
    }
    golfBall->transform().SetPosition(teeBall_);
  }
  if (aim) aim->transform().SetPositionAndRotation(teeAimPos_, teeAim_);
  if (golfCam && targetHole) golfCam->transform().SetPosition(targetHole->transform().position() + engine::math::kUp * kAboveHole);
  if (strokesTxt) strokesTxt->text = "杆数: 0";
  if (holeTxt) holeTxt->text = "";
  ShowRoundControls(true);
}

void GolfManager::ShowRoundControls(bool show) {
  for (const auto& control : roundControls)
    if (control) control->SetActive(show);
}

// Compares headings on the ground only, so a tilted aim does not tip the camera. With the tee
// facing +z (heading 0) and the aim now facing +x, atan2(1, 0) gives a turn of 90 degrees.
engine::Quat GolfManager::AimTurn() const {
  if (!aim) return engine::math::Identity();
  const engine::Vec3 now = aim->transform().forward(), tee = teeAim_ * engine::Vec3(0, 0, 1);
  const float turn = std::atan2(now.x, now.z) - std::atan2(tee.x, tee.z);
  return engine::math::Euler(0, glm::degrees(turn), 0);
}

void GolfManager::OnLateFrame() {
  if (!holed && BallOverHole()) DropInHole();
  FollowCamera();
}

void GolfManager::CountStroke() {
  ++strokes;
  if (strokesTxt) strokesTxt->text = "杆数: " + std::to_string(strokes);
}

bool GolfManager::BallOverHole() const {
  if (!golfBall || !targetHole) return false;
  const engine::Vec3 d = golfBall->transform().position() - targetHole->transform().position();
  if (std::hypot(d.x, d.z) > holeReach) return false;
  const auto* body = golfBall->GetComponent<engine::RigidBody>();
  return !body || glm::length(body->velocity) <= holeMaxSpeed;
}

// The ball settles at the bottom of the cup and stays there.
void GolfManager::DropInHole() {
  holed = true;
  if (auto* body = golfBall->GetComponent<engine::RigidBody>()) {
    body->velocity = engine::Vec3(0);
    body->angularVelocity = engine::Vec3(0);
    // Kinematic, so that gravity and contacts cannot move the ball from the spot set below.
    body->isKinematic = true;
  }
  golfBall->transform().SetPosition(targetHole->transform().position() - engine::math::kUp * 0.05f);
  if (holeTxt) holeTxt->text = "进洞! " + std::to_string(strokes) + " 杆";
  ShowRoundControls(false);  // nothing left to strike
  engine::Log::Info("golf: in the hole in ", strokes);
}

void GolfManager::FollowCamera() {
  if (!golfCam) return;
  engine::Transform& cam = golfCam->transform();
  const engine::Quat turn = AimTurn();
  if (followBall) {
    if (!golfBall) return;
    const engine::Vec3 ball = golfBall->transform().position();
    // With camOffset (0, -2, 5) and the ball at the origin, the camera sits at (0, 2, -5); a 90
    // degree turn makes the offset (5, -2, 0) and the camera's place (-5, 2, 0), still behind the
    // aim.
    cam.SetPosition(ball - turn * camOffset);
    cam.LookAt(ball);
  } else if (camTargetPos) {
    // The tee view, turned about the ball with the aim.
    const engine::Transform& tee = camTargetPos->transform();
    const engine::Vec3 ball = golfBall ? golfBall->transform().position() : tee.position() + camOffset;
    const engine::Vec3 view = ball - turn * camOffset;
    // Capped at 1 so that a long frame lands on the view instead of passing it; a frame of 0.02 s
    // covers 4% of the way left.
    const float t = std::min(1.0f, kApproachRate * engine::Time::deltaTime());
    cam.SetPosition(cam.position() + (view - cam.position()) * t);
    cam.SetRotation(turn * tee.rotation());
  }
}

}  // namespace game
