/*
 * Polls the world marker once per period instead of being told when it is reached. Each pass of
 * PointOn either checks a marker it placed earlier or places the next one, never both. IsPointing
 * carries that state between passes.
 */
#include "game/core/Wayfinder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/ClassBinder.h"
#include "game/core/GameManager.h"

namespace game {

ENGINE_REGISTER(Wayfinder) {
  using Self = Wayfinder;
  type.Field("places", &Self::places)
      .Field("nextPlace", &Self::nextPlace)
      .Field("IsPointing", &Self::IsPointing)
      .Method("PointOn", &Self::PointOn);
}

namespace {

constexpr float kFirstLook = 2;  // seconds after the town starts
constexpr float kPeriod = 1;

}  // namespace

void Wayfinder::OnStart() {
  nextPlace = engine::Prefs::GetInt(kNextPlaceKey, nextPlace);
  InvokeRepeating("PointOn", kFirstLook, kPeriod);
}

// Ownership is judged by position, with a small tolerance for rounding.
bool Wayfinder::MarkerIsOurs() const {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->worldMarker || nextPlace < 0 || nextPlace >= static_cast<int>(places.size())) return false;
  return glm::distance(gm->worldMarker->transform().position(), places[static_cast<size_t>(nextPlace)]) < 0.01f;
}

void Wayfinder::PointOn() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->worldMarker) return;
  if (IsPointing) {
    // nextPlace stays as it is, so the same place is offered again later.
    if (!MarkerIsOurs()) {
      IsPointing = false;  // moved elsewhere: not ours to count
    } else if (!gm->ShowMarker) {
      IsPointing = false;  // the player walked into it
      // Counts up before storing, so a restart goes on with the following place. With three
      // places, finding the last stores 3, and nothing more is shown.
      engine::Prefs::SetInt(kNextPlaceKey, ++nextPlace);
      engine::Log::Info("the newcomer found place ", nextPlace, " of ", places.size());
    }
    return;
  }
  if (gm->ShowMarker || gm->InTheCar || nextPlace < 0 || nextPlace >= static_cast<int>(places.size())) return;
  gm->worldMarker->transform().SetPosition(places[static_cast<size_t>(nextPlace)]);
  gm->ActivateMarker(true);
  IsPointing = true;
}

}  // namespace game
