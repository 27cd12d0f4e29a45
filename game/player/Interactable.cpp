/*
 * Answers a shot or slap, passed on by OnHit, with either a sound and particles or a toggled
 * object and a sound.
 */
#include "game/player/Interactable.h"

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"

namespace game {

ENGINE_REGISTER(Interactable) {
  using Self = Interactable;
  type.Field("voices", &Self::voices)
      .Field("Music", &Self::Music)
      .Field("switchLight", &Self::switchLight)
      .Field("thingToSwitch", &Self::thingToSwitch)
      .Method("Interact", &Self::Interact);
}

namespace {

void PlayGlobal(const std::shared_ptr<engine::AudioClip>& clip) {
  if (AudioManager::Instance) AudioManager::Instance->PlayGlobalAudio(clip);
}

}  // namespace

void Interactable::Interact(engine::Vec3 pos) {
  // Music takes precedence and is on by default, so a switch works only with Music turned off. The
  // notes appear even when voices is empty.
  if (Music) {
    if (!voices.empty()) PlayGlobal(engine::Random::Element(voices));
    if (FxManager::Instance) FxManager::Instance->PlayGloabalPs(FxManager::Instance->musicPs, pos);
  } else if (switchLight) {
    if (thingToSwitch) thingToSwitch->SetActive(!thingToSwitch->activeSelf());
    // A switch uses just the first voice, and it sounds even without a thingToSwitch.
    if (!voices.empty()) PlayGlobal(voices[0]);
  }
}

void Interactable::OnHit(const Hit& hit) {
  if (hit.kind == HitKind::Shot || hit.kind == HitKind::Slap) Interact(hit.point);
}

}  // namespace game
