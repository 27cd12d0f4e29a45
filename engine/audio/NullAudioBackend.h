#pragma once
// The output of headless runs: plays nothing aloud, but keeps every voice for
// as long as it would sound and records what was played, for tests and logs.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    bool oneShot = false;
    bool loop = false;
    float gain = 1;
    float pitch = 1;
  };
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double time = 0;  // seconds into the clip
    float gain = 1, pitch = 1;
    bool loop = false, paused = false;
    Vec3 position{0};
  };

  /// How many of the latest plays are kept.
  static constexpr size_t kHistory = 4096;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetPosition(VoiceId voice, Vec3 position) override;
  void SetListener(Vec3 position, Vec3 /*forward*/, Vec3 /*up*/) override { listener_ = position; }
  void Update(float delta) override;

  /// Where the game was last heard from.
  Vec3 listener() const { return listener_; }

  /// Every sound started, oldest first.
  const std::deque<Played>& played() const { return played_; }
  /// Their clip names.
  std::vector<std::string> PlayedClips() const;
  void ClearPlayed() { played_.clear(); }
  /// The voice while it sounds; null once it ended or was stopped.
  const Voice* Find(VoiceId voice) const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  Voice* Live(VoiceId voice);

  std::map<VoiceId, Voice> voices_;
  std::deque<Played> played_;
  VoiceId nextId_ = 1;
  Vec3 listener_{0};
};

}  // namespace engine
