#pragma once
// The town's sound bank and global speaker: every shared clip by name,
// one-shots heard everywhere, random picks from the clip lists, and the
// cross-fade of the day and night ambience as the day turns.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/SoundCues.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class AudioManager : public engine::Behaviour, public SoundCues {
  ENGINE_CLASS(AudioManager, engine::Behaviour)

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  using Clips = std::vector<Clip>;

  static inline engine::Ref<AudioManager> Instance;

  Clip grenadeSound, slap, punch, woosh, DigiButton, shoot, wasted, hiThere, happySong, shockSound, runMusic,
      cash, orderSound, shutter, tick, rocketLaunch, throwSound, Dun, cycleJump, door, golfHit, jumpScare,
      thunder, blip, plane;
  Clips manScream, fearSounds, carManHits, collisionHits, spookySounds, horns;
  engine::Ref<engine::AudioSource> aud;  // every global one-shot plays here
  engine::Ref<engine::AudioSource> dayAmb, nightAmb, driftMusic;

  /// Plays `clip` once, heard everywhere.
  void PlayGlobalAudio(Clip clip);
  void PlayCash() override { PlayGlobalAudio(cash); }
  void PlayGrenadeSound();
  /// Plays one of the creepy ambient sounds.
  void PlayRandomSpooky();
  /// Plays one of the sounds of a vehicle striking a person.
  void PlayRandomCarAHit();
  /// One of the screams.
  Clip GetRandomScream() const;
  /// A uniformly chosen clip of `clips` (null for none).
  Clip GetRandomFromArray(Clips clips) const;
  /// A ragdoll thud: one of `carManHits` but its last.
  Clip GetRandomThud() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
};

}  // namespace game
