#pragma once
// A sound source on a scene object: its own clip (played, looped, paused,
// stopped) and any number of one-shots on top. Playback follows game time:
// a clip of length L at pitch p, routed through mixer groups of pitch g, plays
// for L / (p * g) seconds of game time, so slow motion stretches it and a time
// scale of 0 holds it. The audio system advances every source once a frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Behaviour {
  ENGINE_CLASS(AudioSource, Behaviour)

 public:
  std::shared_ptr<AudioClip> clip;  // content: "audio/clips.json#horn"
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` whenever the source is switched on
  bool mute = false;
  float spatialBlend = 0;   // 0: heard everywhere alike, 1: positioned at the object
  float minDistance = 1;    // positioned: full volume this close, fading as 1/distance beyond
  std::string outputGroup;  // mixer group ("" is the master)

  ~AudioSource() override;

  /// Plays `clip` from its start (again, if it was playing).
  void Play();
  /// Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `sound` once on top of whatever plays, at `volume` × `volumeScale`.
  void PlayOneShot(std::shared_ptr<AudioClip> sound, float volumeScale = 1);
  /// True while the clip or a one-shot sounds (not while paused).
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;
  /// Moves the clip to `seconds` (it keeps playing from there).
  void SetTime(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double time = 0;
    float volumeScale = 1;
    VoiceId id = 0;
    float sentGain = 1, sentPitch = 1;
    bool sentLoop = false;
  };
  struct Mix {
    float gain = 1, rate = 1;
  };

  /// Every enabled source on an active object, in every world.
  static std::vector<AudioSource*>& Live();
  /// Moves playback on by `delta` seconds of game time (the audio system, each frame).
  void Advance(float delta, AudioSystem* system);
  AudioSystem* System() const;
  AudioBackend* Backend() const;
  Mix CurrentMix(AudioSystem* system) const;
  Voice Start(std::shared_ptr<AudioClip> sound, float volumeScale, bool oneShot, float from);
  void Sync(Voice& v, const Mix& mix, bool looping, AudioBackend* backend) const;
  bool Step(Voice& v, double delta, bool looping, AudioBackend* backend) const;
  void Release(Voice& v) const;
  void Join();
  void Leave();

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  int liveSlot_ = -1;
};

}  // namespace engine
