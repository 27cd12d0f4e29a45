#include "game/player/Thrower.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/render/Camera.h"
#include "game/combat/Shooter.h"
#include "game/controls/TouchControls.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/player/PlayerController.h"

namespace game {

ENGINE_REGISTER(Thrower) {
  using Self = Thrower;
  type.Field("throwSpeed", &Self::throwSpeed).Field("lift", &Self::lift).Field("setDownPitch", &Self::setDownPitch);
}

namespace {

// The release's own throw sound plays above this speed (the player controller's rule).
constexpr float kThrowSoundSpeed = 10;

}  // namespace

void Thrower::OnCreate() { player_ = GetComponent<PlayerController>(); }

bool Thrower::FirePressed() const {
  GameManager* gm = GameManager::Instance.Get();
  return gm && gm->shooter && gm->shooter->Firetouch && gm->shooter->Firetouch->pressed;
}

void Thrower::OnFrame() {
  if (!player_) return;
  const bool fire = FirePressed();
  const bool fireReleased = firePressed_ && !fire;
  firePressed_ = fire;
  if (engine::RigidBody* held = player_->grabbedRB.Get()) {
    held_ = held;
    // Fire, held and let go, throws what the hands hold (the handler strikes nothing meanwhile).
    if (fireReleased && GameManager::Instance) GameManager::Instance->GrabIt(false);
    if (player_->grabbedRB) return;
  }
  // Let go of since the last frame, by whatever means.
  engine::RigidBody* released = held_.Get();
  held_ = nullptr;
  if (released && released->object().Alive()) Launch(*released);
}

void Thrower::Launch(engine::RigidBody& body) const {
  if (!player_->fpsCam) return;
  const engine::Vec3 forward = player_->fpsCam->transform().forward();
  if (forward.y < -std::sin(setDownPitch * engine::math::kDeg2Rad)) return;  // put down at the feet
  const bool soundPlayed = glm::length(body.velocity) > kThrowSoundSpeed;
  body.velocity = forward * throwSpeed + engine::Vec3(0, lift, 0);
  if (!soundPlayed && AudioManager::Instance) AudioManager::Instance->PlayGlobalAudio(AudioManager::Instance->throwSound);
}

}  // namespace game
