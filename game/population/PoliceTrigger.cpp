/*
 * Keeps a person's proximity collider enabled only near the player, and passes the player's
 * entries and exits to the ManAI on the parent object. Creation finds that person and the
 * collider; the start checks the distance at once, then a timer repeats the check.
 */
#include "game/population/PoliceTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/population/ManAI.h"

namespace game {

ENGINE_REGISTER(PoliceTrigger) {
  type.Field("man", &PoliceTrigger::man).Method("WatchPlayer", &PoliceTrigger::WatchPlayer);
}

void PoliceTrigger::OnCreate() {
  if (engine::Transform* parent = transform().parent()) man = parent->object().GetComponent<ManAI>();
  sphere_ = GetComponent<engine::Collider>();
}

void PoliceTrigger::OnStart() {
  WatchPlayer();
  InvokeRepeating("WatchPlayer", kWatchPeriod, kWatchPeriod);
}

void PoliceTrigger::WatchPlayer() {
  GameManager* gm = GameManager::Instance;
  if (!sphere_ || !gm) return;  // without a game nobody knows where the player is: stays as it is
  float distance = gm->DistanceFromPlayer(transform().position());
  bool on = sphere_->enabled();
  // The gap between the limits prevents flicker: at 27 an enabled collider stays on and a disabled
  // one stays off.
  if (on ? distance > kFarDistance : distance < kNearDistance) sphere_->SetEnabled(!on);
}

void PoliceTrigger::OnTriggerEnter(engine::Collider& other) {
  if (man && other.CompareTag(tags::kPlayer)) man->StartHitting();
}

void PoliceTrigger::OnTriggerExit(engine::Collider& other) {
  if (man && other.CompareTag(tags::kPlayer)) man->StopHitting();
}

}  // namespace game
