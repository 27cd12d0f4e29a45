#include "game/activities/Golfer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/activities/GolfManager.h"
#include "game/fx/AudioManager.h"

namespace game {

ENGINE_REGISTER(Golfer) {
  using Self = Golfer;
  type.Field("aimPs", &Self::aimPs)
      .Field("ballrb", &Self::ballrb)
      .Field("force", &Self::force)
      .Field("anim", &Self::anim)
      .Field("golfMan", &Self::golfMan)
      .Field("strength", &Self::strength)
      .Field("minStrength", &Self::minStrength)
      .Field("strengthTxt", &Self::strengthTxt)
      .Method("PlayStroke", &Self::PlayStroke)
      .Method("HitBall", &Self::HitBall)
      .Method("Aim", &Self::Aim)
      .Method("ChangeStrength", &Self::ChangeStrength);
}

void Golfer::OnStart() {
  const engine::Transform* parent = transform().parent();
  const engine::Transform* root = parent ? parent->parent() : nullptr;
  if (root) golfMan = root->object().GetComponent<GolfManager>();
  anim = GetComponent<engine::Animator>();
  if (aimPs) aimSpeed_ = aimPs->startSpeed.max;
  ShowStrength();
}

namespace {
constexpr float kAimTap = 5;    // degrees a tap of an arrow key turns, as an aim button does
constexpr float kAimRate = 45;  // degrees per second while an arrow key is held
constexpr float kAtRest = 0.1f;
}  // namespace

void Golfer::OnFrame() {
  if (engine::Input::GetKeyDown(engine::Key::Space)) PlayStroke();
  KeepAimAtBall();
  // The desktop's aim and strength keys, as the on-screen buttons.
  AimByKeys();
  if (engine::Input::GetKeyDown(engine::Key::Up)) ChangeStrength(0.1f);
  if (engine::Input::GetKeyDown(engine::Key::Down)) ChangeStrength(-0.1f);
}

// A tap turns a step; a key held on turns on steadily.
void Golfer::AimByKeys() {
  using engine::Input;
  using engine::Key;
  const float tap = static_cast<float>(Input::GetKeyDown(Key::Right) - Input::GetKeyDown(Key::Left));
  if (tap != 0) {
    Aim(tap * kAimTap);
    return;
  }
  const float held = static_cast<float>(Input::GetKey(Key::Right) - Input::GetKey(Key::Left));
  if (held != 0) Aim(held * kAimRate * engine::Time::deltaTime());
}

// The aim indicator waits where the ball comes to rest, for the next stroke,
// turned to the hole, so that after a wide shot the view finds the hole again.
void Golfer::KeepAimAtBall() {
  if (!aimPs || !ballrb) return;
  const bool resting = glm::length(ballrb->velocity) < kAtRest;
  if (resting) aimPs->transform().SetPosition(ballrb->transform().position());
  if (resting && rolling_) FaceHole();
  rolling_ = !resting;
}

void Golfer::FaceHole() {
  if (!golfMan || !golfMan->targetHole || golfMan->holed) return;
  const engine::Vec3 to = golfMan->targetHole->transform().position() - ballrb->transform().position();
  const engine::Vec3 aim = aimPs->transform().forward();
  if (std::hypot(to.x, to.z) < 1e-3f || std::hypot(aim.x, aim.z) < 1e-3f) return;
  Aim(glm::degrees(std::atan2(to.x, to.z) - std::atan2(aim.x, aim.z)));
}

void Golfer::PlayStroke() {
  if (anim) anim->SetTrigger("Chip");
}

void Golfer::HitBall() {
  // PlayStroke has no such check, so the golfer still swings after the ball is holed, without
  // effect.
  if (golfMan && golfMan->holed) return;  // the round is over
  if (ballrb && aimPs) {
    ballrb->WakeUp();
    // Clamped again because strength is a registered field that can be set without ChangeStrength.
    // With force 10, a strength of 0.5 gives an impulse of 5, and 0.05 is raised to 0.2 and gives
    // 2.
    ballrb->AddForce(aimPs->transform().forward() * (force * std::clamp(strength, minStrength, 1.0f)),
                     engine::ForceMode::Impulse);
  }
  if (golfMan) {
    golfMan->followBall = true;
    golfMan->CountStroke();
  }
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayGlobalAudio(audio->golfHit);
}

void Golfer::Aim(float degrees) {
  if (!aimPs) return;
  engine::Transform& aim = aimPs->transform();
  // Multiplying from the left turns about the world's vertical, so a tilted indicator keeps its
  // pitch.
  aim.SetRotation(engine::math::Euler(0, degrees, 0) * aim.rotation());
}

void Golfer::ChangeStrength(float step) {
  strength = std::clamp(strength + step, minStrength, 1.0f);
  ShowStrength();
}

void Golfer::ShowStrength() {
  if (strengthTxt) strengthTxt->text = "力度 " + std::to_string(std::lround(strength * 100)) + "%";
  if (aimPs && aimSpeed_ > 0) aimPs->startSpeed = engine::MinMaxFloat(aimSpeed_ * std::clamp(strength, minStrength, 1.0f));
}

}  // namespace game
