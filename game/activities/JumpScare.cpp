/*
 * Switches a figure between roaming a box and striking at the player. OnFrame hunts only while
 * striking_ is false; Scare attaches the figure to the player and raises the flag, and Reset
 * clears it and moves the figure back into the box. Scare also loads the rest timer, which only
 * Hunt counts down, so the rest runs after Reset and not during the strike.
 */
#include "game/activities/JumpScare.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/PlayerController.h"

namespace game {

ENGINE_REGISTER(JumpScare) {
  using Self = JumpScare;
  type.Field("boundXZ", &Self::boundXZ)
      .Field("yPos", &Self::yPos)
      .Field("anim", &Self::anim)
      .Field("huntRadius", &Self::huntRadius)
      .Field("huntSpeed", &Self::huntSpeed)
      .Field("restAfterScare", &Self::restAfterScare)
      .Field("figure", &Self::figure)
      .Field("strikeScale", &Self::strikeScale)
      .Method("Scare", &Self::Scare)
      .Method("Reset", &Self::Reset);
}

namespace {
const engine::Vec3 kInFrontOfPlayer{0, 1, 12};
}  // namespace

void JumpScare::OnStart() {
  anim = GetComponent<engine::Animator>();
  Reset();
}

void JumpScare::OnFrame() {
  if (engine::Input::GetKeyDown(engine::Key::Space)) Reset();
  if (!striking_) Hunt(engine::Time::deltaTime());
}

void JumpScare::Hunt(float dt) {
  if (resting_ > 0) {
    resting_ -= dt;
    return;
  }
  const GameManager* gm = GameManager::Instance.Get();
  const PlayerController* player = gm ? gm->player.Get() : nullptr;
  if (!player || !player->object().activeInHierarchy()) return;  // driving, or gone
  engine::Transform& t = transform();
  const engine::Vec3 at = t.position(), them = player->transform().position();
  if (glm::length(engine::Vec2(them.x - at.x, them.z - at.z)) > huntRadius) return;
  // The goal is the player's position clamped to the box, so the figure stops at the edge: with x
  // bounds -10 to 10 and the player at x = 14, it heads for x = 10. std::clamp needs each lower
  // bound to be no greater than its upper one.
  const engine::Vec3 goal{std::clamp(them.x, boundXZ.x, boundXZ.y), yPos, std::clamp(them.z, boundXZ.z, boundXZ.w)};
  const engine::Vec3 way = goal - engine::Vec3(at.x, yPos, at.z);
  const float left = glm::length(way);
  // Close enough to stay put; this also keeps the division by left from dividing by zero.
  if (left < 1e-3f) return;
  // With speed 3, dt 0.02 and 10 left, the fraction is 0.006, a step of 0.06; the cap at 1 keeps a
  // long frame from passing the goal.
  t.SetPosition(engine::Vec3(at.x, yPos, at.z) + way * std::min(1.0f, huntSpeed * dt / left));
}

void JumpScare::SetFigureScale(float scale) {
  if (figure) figure->transform().SetLocalScale(engine::Vec3(scale));
}

void JumpScare::Reset() {
  striking_ = false;
  SetFigureScale(1);
  engine::Transform& t = transform();
  if (FxManager* fx = FxManager::Instance.Get(); fx && fx->spookyStuff)
    t.SetParent(&fx->spookyStuff->transform(), true);
  t.SetPosition({engine::Random::Float(boundXZ.x, boundXZ.y), yPos, engine::Random::Float(boundXZ.z, boundXZ.w)});
}

void JumpScare::Scare() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayGlobalAudio(audio->jumpScare);
  if (anim) anim->SetTrigger("Scare");
  const GameManager* gm = GameManager::Instance.Get();
  // Without a player striking_ stays as it was, so a roaming figure goes on hunting and no rest is
  // started.
  if (!gm || !gm->player) {
    engine::Log::Info("jump scare without a player to jump at");
    return;
  }
  engine::Transform& t = transform();
  t.SetParent(&gm->player->transform(), false);
  t.SetLocalPosition(kInFrontOfPlayer);
  t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
  striking_ = true;
  resting_ = restAfterScare;
  SetFigureScale(strikeScale);
}

}  // namespace game
