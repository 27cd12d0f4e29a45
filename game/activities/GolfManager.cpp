#include "game/activities/GolfManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

ENGINE_REGISTER(GolfManager) {
  using Self = GolfManager;
  type.Field("golfCam", &Self::golfCam)
      .Field("golfBall", &Self::golfBall)
      .Field("targetHole", &Self::targetHole)
      .Field("camTargetPos", &Self::camTargetPos)
      .Field("followBall", &Self::followBall)
      .Field("camOffset", &Self::camOffset);
}

namespace {
constexpr float kAboveHole = 3;
constexpr float kApproachRate = 2;  // of the remaining way per second
}  // namespace

void GolfManager::OnStart() {
  if (golfBall && camTargetPos) camOffset = golfBall->transform().position() - camTargetPos->transform().position();
  if (golfCam && targetHole) golfCam->transform().SetPosition(targetHole->transform().position() + engine::math::kUp * kAboveHole);
}

void GolfManager::OnLateFrame() {
  if (!golfCam) return;
  engine::Transform& cam = golfCam->transform();
  if (followBall) {
    if (!golfBall) return;
    const engine::Vec3 ball = golfBall->transform().position();
    cam.SetPosition(ball - camOffset);
    cam.LookAt(ball);
  } else if (camTargetPos) {
    const engine::Transform& tee = camTargetPos->transform();
    const float t = std::min(1.0f, kApproachRate * engine::Time::deltaTime());
    cam.SetPosition(cam.position() + (tee.position() - cam.position()) * t);
    cam.SetRotation(tee.rotation());
  }
}

}  // namespace game
