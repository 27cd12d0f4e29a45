#pragma once
// The speakers: plays voices through OpenAL Soft. A clip is uploaded once as an
// AL buffer and kept while the clip lives; voices come from a pool of AL
// sources, and when the pool is full the oldest one-shot makes room. OpenAL's
// errors are told once each in the log and never stop the game.
//
// Nothing clicks: a stopped voice is first turned down and ends once the
// device has mixed the ramp, and a loop starts silent and is turned up once
// the device has mixed it so (OpenAL Soft ramps a change of volume over its
// mixing period, while a start or a stop would cut into the wave). One-shots
// start at once, so a shot keeps its attack.
//
// Clips play through OpenAL Soft's best band-limited resampler where it has
// one: its default interpolation mirrors a clip's tones above the clip's own
// band (a 3 kHz chirp of a 22 kHz clip comes back at 19 kHz).
//
// The game is left-handed (z forward) and OpenAL right-handed, so z is
// mirrored on the way in. A voice's spatial blend places it between the
// listener (0: heard alike everywhere) and its object (1).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend final : public AudioBackend {
 public:
  static constexpr int kDefaultVoices = 64;

  /// Opens an OpenAL device ("" is the system's default) with room for
  /// `maxVoices` voices at once; null with `error` set when none opens.
  static std::unique_ptr<OpenAlBackend> Open(const std::string& device, std::string& error,
                                             int maxVoices = kDefaultVoices);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  /// Clips of one or two channels play; others are told once and give no voice.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetPosition(VoiceId voice, Vec3 position) override;
  void SetListener(Vec3 position, Vec3 forward, Vec3 up) override;
  /// Frees the voices OpenAL has finished and the buffers of clips that are gone.
  void Update(float delta) override;

  /// The device it plays on, as OpenAL names it.
  const std::string& deviceName() const { return deviceName_; }
  /// Voices that sound (a voice that ended counts until the next Update).
  int voiceCount() const;
  /// True from Play until the voice is stopped, stolen or found ended by Update.
  bool IsSounding(VoiceId voice) const;
  /// AL buffers held for clips.
  int bufferCount() const { return static_cast<int>(buffers_.size()); }
  /// Seconds of sound the device has mixed since it opened (0 when OpenAL cannot tell).
  double mixedSeconds() const;

 private:
  struct Voice {
    ALuint source = 0;
    VoiceId id = 0;  // 0: free
    uint64_t serial = 0;  // order of starting, for stealing the oldest
    bool oneShot = false, loop = false;
    bool fadingIn = false;  // silent until the device has mixed past `fadeAt`
    double fadeAt = 0;      // for a fade in, or out
    bool stopping = false;  // turned down; its source stops once the device has mixed past `fadeAt`
    float gain = 1;
    float spatialBlend = 0;
    Vec3 position{0};
    std::shared_ptr<const AudioClip> clip;  // keeps its buffer in use
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;  // tells a new clip at a reused address
    ALuint buffer = 0;
  };

  OpenAlBackend(ALCdevice* device, ALCcontext* context, int maxVoices);
  void Bind() const;
  bool Check(const char* what);
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
  ALuint Upload(const AudioClip& clip);
  Voice* Claim(bool oneShot);
  Voice* Steal();
  void Place(const Voice& v);
  void Release(Voice& v);
  void FadeOut(Voice& v);
  double FadeEnd(double seconds) const;
  void DropGoneClips();
  void WarnOnce(const std::string& key, const std::string& line);
  void ChooseResampler();

  ALCdevice* device_;
  ALCcontext* context_;
  int maxVoices_;
  std::string deviceName_;
  std::vector<Voice> voices_;  // the pool: one AL source each, made as needed
  std::map<const AudioClip*, Buffer> buffers_;
  VoiceId nextId_ = 1;
  uint64_t serial_ = 0;
  Vec3 listener_{0};
  int resampler_ = -1;  // OpenAL Soft's index of the resampler every source uses; -1: its default
  std::set<std::string> told_;
  bool lost_ = false;
};

}  // namespace engine
