/*
 * The figure's parent decides its behaviour: under the spooky scenery it stays at a random world
 * position, and under the player it moves along at a fixed local offset. Reset and Scare switch
 * between the two, and OnStart begins with Reset.
 */
#include "game/activities/JumpScare.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
}

void JumpScare::Reset() {
  engine::Transform& t = transform();
  if (FxManager* fx = FxManager::Instance.Get(); fx && fx->spookyStuff)
    t.SetParent(&fx->spookyStuff->transform(), true);
  // Set after the parent change, as a world position. Bounds of (-10, 10, 20, 40) give x from -10
  // to 10 and z from 20 to 40.
  t.SetPosition({engine::Random::Float(boundXZ.x, boundXZ.y), yPos, engine::Random::Float(boundXZ.z, boundXZ.w)});
}

void JumpScare::Scare() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayGlobalAudio(audio->jumpScare);
  if (anim) anim->SetTrigger("Scare");
  const GameManager* gm = GameManager::Instance.Get();
  // The shriek and the animation have already started, so without a player they play where the
  // figure stands.
  if (!gm || !gm->player) {
    engine::Log::Info("jump scare without a player to jump at");
    return;
  }
  engine::Transform& t = transform();
  // The parent comes first because the local position and rotation below are relative to it.
  t.SetParent(&gm->player->transform(), false);
  t.SetLocalPosition(kInFrontOfPlayer);
  t.SetLocalRotation(engine::Quat(1, 0, 0, 0));
}

}  // namespace game
