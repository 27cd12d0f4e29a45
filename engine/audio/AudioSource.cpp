/*
 * Plays a source's main clip and its overlapping one-shots, keeping a clock of its own for each
 * voice. Start records what was sent to the output; Advance then works out the current mix, passes
 * on changes through Sync, moves the clocks with Step and drops finished voices. Without an audio
 * system a voice has id 0 and is still timed, so game logic sees the same playback. Enabled
 * sources also stand in a shared list, each remembering its slot.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_REGISTER(AudioSource) {
  using Self = AudioSource;
  // `time` is a property because it belongs to the main voice: writing it has to restart that
  // voice through SetTime.
  type.Field("clip", &Self::clip)
      .Field("volume", &Self::volume)
      .Field("pitch", &Self::pitch)
      .Field("loop", &Self::loop)
      .Field("playOnAwake", &Self::playOnAwake)
      .Field("mute", &Self::mute)
      .Field("spatialBlend", &Self::spatialBlend)
      .Field("minDistance", &Self::minDistance)
      .Field("outputGroup", &Self::outputGroup)
      .Property("time", &Self::time, &Self::SetTime)
      .Method("Play", &Self::Play)
      .Method("Stop", &Self::Stop)
      .Method("Pause", &Self::Pause)
      .Method("UnPause", &Self::UnPause)
      .Method("PlayOneShot", &Self::PlayOneShot)
      .Method("isPlaying", &Self::isPlaying);
}

// ---- control ----------------------------------------------------------------

void AudioSource::Play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on ", object().Path(), ": cannot play while switched off");
    return;
  }
  if (main_) Release(*main_);
  // Advance does nothing while paused, so the new voice would stand still without this. One-shots
  // held by the same pause resume too.
  UnPause();
  main_ = Start(clip, 1, false, 0);
}

void AudioSource::Stop() {
  // Voices are released while their ids are still known; clearing the pause lets later sounds run.
  if (main_) Release(*main_);
  for (Voice& v : oneShots_) Release(v);
  main_.reset();
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  if (AudioBackend* b = Backend()) {
    if (main_) b->SetPaused(main_->id, true);
    for (const Voice& v : oneShots_) b->SetPaused(v.id, true);
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (AudioBackend* b = Backend()) {
    if (main_) b->SetPaused(main_->id, false);
    for (const Voice& v : oneShots_) b->SetPaused(v.id, false);
  }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> sound, float volumeScale) {
  if (!sound) {
    Log::Warning("AudioSource on ", object().Path(), ": PlayOneShot without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource on ", object().Path(), ": cannot play ", sound->name, " while switched off");
    return;
  }
  oneShots_.push_back(Start(std::move(sound), volumeScale, true, 0));
  // A one-shot started during a pause waits with the others until UnPause.
  if (AudioBackend* b = Backend(); b && paused_) b->SetPaused(oneShots_.back().id, true);
}

bool AudioSource::isPlaying() const { return !paused_ && (main_ || !oneShots_.empty()); }

float AudioSource::time() const { return main_ ? static_cast<float>(main_->time) : 0.0f; }

// The output has no seek, so the voice is replaced by one starting at the new time. It keeps the
// clip already playing, even if `clip` has changed since. Seeking to 5 in a 2 s clip lands on 2,
// and the next unpaused Advance ends it unless it loops.
void AudioSource::SetTime(float seconds) {
  if (!main_) return;
  auto sound = main_->clip;
  Release(*main_);
  main_ = Start(sound, 1, false, std::clamp(seconds, 0.0f, sound->length()));
  if (AudioBackend* b = Backend(); b && paused_) b->SetPaused(main_->id, true);
}

// ---- playback ----------------------------------------------------------------

AudioSystem* AudioSource::System() const { return AudioSystem::Of(world()); }

AudioBackend* AudioSource::Backend() const {
  AudioSystem* s = System();
  return s ? &s->backend() : nullptr;
}

AudioSource::Mix AudioSource::CurrentMix(AudioSystem* system) const {
  float groupVolume = system ? system->GroupVolume(outputGroup) : 1.0f;
  float groupPitch = system ? system->GroupPitch(outputGroup) : 1.0f;
  // Muting only silences: the rate is unaffected, so time runs on. A negative pitch counts as 0
  // and holds the voice still. Volume 0.5 in a group at 0.8 gives a gain of 0.4.
  return {mute ? 0.0f : volume * groupVolume, std::max(0.0f, pitch) * groupPitch};
}

AudioSource::Voice AudioSource::Start(std::shared_ptr<AudioClip> sound, float volumeScale, bool oneShot, float from) {
  AudioSystem* system = System();
  Mix mix = CurrentMix(system);
  // The sent values start as what Play receives below, so Sync has nothing to repeat until
  // something changes.
  Voice v{std::move(sound), from, volumeScale, 0, mix.gain * volumeScale, mix.rate, !oneShot && loop};
  if (system) {
    VoiceStart start{v.sentGain, v.sentPitch, v.sentLoop, oneShot, from, spatialBlend, transform().position(), minDistance};
    v.id = system->backend().Play(v.clip, start);
  }
  return v;
}

void AudioSource::Advance(float delta, AudioSystem* system) {
  if (paused_) return;
  Mix mix = CurrentMix(system);
  AudioBackend* backend = system ? &system->backend() : nullptr;
  // Clip time, not game time: a 0.02 s frame at rate 1.5 moves the voice by 0.03 s.
  double step = static_cast<double>(delta) * mix.rate;
  // A loop that began before the output was there (a scene loaded before the
  // audio system) starts sounding where it has got to.
  if (main_ && !main_->id && loop && system) main_ = Start(main_->clip, 1, false, static_cast<float>(main_->time));
  if (main_) {
    Sync(*main_, mix, loop, backend);
    if (!Step(*main_, step, loop, backend)) main_.reset();
  }
  for (Voice& v : oneShots_) Sync(v, mix, false, backend);
  std::erase_if(oneShots_, [&](Voice& v) { return !Step(v, step, false, backend); });
}

// Passes changes of volume, pitch, looping and place on to the output.
void AudioSource::Sync(Voice& v, const Mix& mix, bool looping, AudioBackend* backend) const {
  // Voice id 0 has nothing sounding to update.
  if (!backend || !v.id) return;
  float gain = mix.gain * v.volumeScale;
  if (gain != v.sentGain) backend->SetGain(v.id, v.sentGain = gain);
  if (mix.rate != v.sentPitch) backend->SetPitch(v.id, v.sentPitch = mix.rate);
  if (looping != v.sentLoop) backend->SetLoop(v.id, v.sentLoop = looping);
  // Sent every frame for a positioned sound, without comparing it to the last place.
  if (spatialBlend > 0) backend->SetPosition(v.id, transform().position());
}

// False once a voice that does not loop has played to its end.
bool AudioSource::Step(Voice& v, double delta, bool looping, AudioBackend* backend) const {
  v.time += delta;
  double length = v.clip->length();
  if (looping) {
    // Keeps the overshoot so loops stay in time: in a 0.3 s clip, 0.25 plus 0.1 becomes 0.05. A
    // zero length is skipped because fmod by zero gives NaN.
    if (length > 0) v.time = std::fmod(v.time, length);
    return true;
  }
  if (v.time < length) return true;
  // The source's clock decides the end, so the output is stopped even if it lags behind.
  if (backend && v.id) backend->Stop(v.id);
  v.id = 0;
  return false;
}

void AudioSource::Release(Voice& v) const {
  if (AudioBackend* b = Backend(); b && v.id) b->Stop(v.id);
  // With the id cleared, releasing the voice again does nothing.
  v.id = 0;
}

// ---- lifecycle ----------------------------------------------------------------

std::vector<AudioSource*>& AudioSource::Live() {
  static std::vector<AudioSource*> live;
  return live;
}

void AudioSource::Join() {
  if (liveSlot_ >= 0) return;
  liveSlot_ = static_cast<int>(Live().size());
  Live().push_back(this);
}

void AudioSource::Leave() {
  // Makes a second call harmless, as when the destructor follows OnDisable.
  if (liveSlot_ < 0) return;
  auto& live = Live();
  // Fills the gap with the last entry, so leaving takes constant time but does not keep the order.
  // With four sources, when slot 1 leaves, the one in slot 3 moves there and its stored slot is
  // updated.
  live[static_cast<size_t>(liveSlot_)] = live.back();
  live.back()->liveSlot_ = liveSlot_;
  live.pop_back();
  liveSlot_ = -1;
}

void AudioSource::OnEnable() {
  Join();
  // Happens at every enabling, not just the first.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Leave();
}

AudioSource::~AudioSource() { Leave(); }  // the world may go without switching it off

}  // namespace engine
