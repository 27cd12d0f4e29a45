#pragma once
// Where sound goes: the null output (headless runs, tests) or the speakers
// (OpenAL, with the front end). The audio system tells it which clips start
// and stop and how loud and how fast they play; timing in the game follows the
// sources, not the output.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class AudioClip;

using VoiceId = uint32_t;  // 0 is no voice

struct VoiceStart {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;  // a PlayOneShot sound rather than the source's own clip
  float startTime = 0;   // seconds into the clip
  float spatialBlend = 0;  // 0: heard everywhere alike, 1: positioned
  Vec3 position{0};
  float minDistance = 1;   // a positioned sound is at full volume this close, and fades beyond
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts a voice; it ends by itself when a clip that does not loop is over.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceStart& start) = 0;
  /// Stopping a voice that has ended already does nothing.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetPosition(VoiceId voice, Vec3 position) = 0;
  /// Where the game is heard from (the main camera); outputs without places ignore it.
  virtual void SetListener(Vec3 /*position*/, Vec3 /*forward*/, Vec3 /*up*/) {}
  /// Once a frame, with the frame's game time.
  virtual void Update(float delta) = 0;
};

}  // namespace engine
