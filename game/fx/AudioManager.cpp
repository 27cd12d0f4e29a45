/*
 * Plays the town's shared sounds through one audio source and fades the ambience between day and
 * night. OnCreate makes the manager reachable in two ways, as Instance and as the current
 * SoundCues, through which code such as the property dealer rings the till without knowing this
 * class. The random players pick a clip and hand it to PlayGlobalAudio, where a null clip ends
 * quietly, so empty lists need no check on the way.
 */
#include "game/fx/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/fx/FxManager.h"

namespace game {

ENGINE_REGISTER(AudioManager) {
  using Self = AudioManager;
  type.Field("grenadeSound", &Self::grenadeSound)
      .Field("slap", &Self::slap)
      .Field("punch", &Self::punch)
      .Field("woosh", &Self::woosh)
      .Field("DigiButton", &Self::DigiButton)
      .Field("shoot", &Self::shoot)
      .Field("wasted", &Self::wasted)
      .Field("hiThere", &Self::hiThere)
      .Field("happySong", &Self::happySong)
      .Field("shockSound", &Self::shockSound)
      .Field("runMusic", &Self::runMusic)
      .Field("cash", &Self::cash)
      .Field("orderSound", &Self::orderSound)
      .Field("shutter", &Self::shutter)
      .Field("tick", &Self::tick)
      .Field("rocketLaunch", &Self::rocketLaunch)
      .Field("throwSound", &Self::throwSound)
      .Field("Dun", &Self::Dun)
      .Field("cycleJump", &Self::cycleJump)
      .Field("door", &Self::door)
      .Field("golfHit", &Self::golfHit)
      .Field("jumpScare", &Self::jumpScare)
      .Field("thunder", &Self::thunder)
      .Field("blip", &Self::blip)
      .Field("plane", &Self::plane)
      .Field("manScream", &Self::manScream)
      .Field("fearSounds", &Self::fearSounds)
      .Field("carManHits", &Self::carManHits)
      .Field("collisionHits", &Self::collisionHits)
      .Field("spookySounds", &Self::spookySounds)
      .Field("horns", &Self::horns)
      .Field("aud", &Self::aud)
      .Field("dayAmb", &Self::dayAmb)
      .Field("nightAmb", &Self::nightAmb)
      .Field("driftMusic", &Self::driftMusic)
      .Method("PlayGlobalAudio", &Self::PlayGlobalAudio)
      .Method("PlayGrenadeSound", &Self::PlayGrenadeSound)
      .Method("PlayRandomSpooky", &Self::PlayRandomSpooky)
      .Method("PlayRandomCarAHit", &Self::PlayRandomCarAHit)
      .Method("GetRandomScream", &Self::GetRandomScream)
      .Method("GetRandomFromArray", &Self::GetRandomFromArray)
      .Method("GetRandomThud", &Self::GetRandomThud);
}

void AudioManager::OnCreate() {
  Instance = this;
  SoundCues::Provide(*this);
  // Replaces whatever was set in the registered `aud` field with the source on this object.
  aud = GetComponent<engine::AudioSource>();
}

void AudioManager::OnDestroy() {
  // Another manager may have taken over Instance in its own OnCreate; only the current holder
  // clears it.
  if (Instance == this) Instance = nullptr;
  SoundCues::Withdraw();
}

// Without an FxManager it counts as day. The step is the frame time, so volume moves by 1 per
// second: at 60 frames a second the night sound needs about six frames to reach 0.1, and the day
// sound about three to reach 0.05.
void AudioManager::OnFrame() {
  // A quick fade at dawn and dusk: full in a tenth of a second or less, but no click.
  bool day = !FxManager::Instance || FxManager::Instance->IsDay;
  float step = engine::Time::deltaTime();
  if (dayAmb) dayAmb->volume = engine::math::MoveTowards(dayAmb->volume, day ? 0.05f : 0, step);
  if (nightAmb) nightAmb->volume = engine::math::MoveTowards(nightAmb->volume, day ? 0 : 0.1f, step);
}

void AudioManager::PlayGlobalAudio(Clip clip) {
  if (aud && clip) aud->PlayOneShot(std::move(clip));
}

void AudioManager::PlayGrenadeSound() { PlayGlobalAudio(grenadeSound); }

void AudioManager::PlayRandomSpooky() { PlayGlobalAudio(GetRandomFromArray(spookySounds)); }

void AudioManager::PlayRandomCarAHit() { PlayGlobalAudio(GetRandomFromArray(carManHits)); }

// Hands the clip back unplayed, so the caller chooses the source; it is null when there are no
// screams.
AudioManager::Clip AudioManager::GetRandomScream() const { return GetRandomFromArray(manScream); }

AudioManager::Clip AudioManager::GetRandomFromArray(Clips clips) const {
  return clips.empty() ? nullptr : engine::Random::Element(clips);
}

// Six clips give a count of 5, which keeps place 5 out of the draw. The order of `carManHits`
// therefore matters here, while PlayRandomCarAHit draws from the whole list.
AudioManager::Clip AudioManager::GetRandomThud() const {
  if (carManHits.empty()) return nullptr;
  // The last entry is no thud; a list of one has nothing else to give.
  int count = static_cast<int>(carManHits.size()) - 1;
  return carManHits[static_cast<size_t>(engine::Random::Index(count))];
}

}  // namespace game
