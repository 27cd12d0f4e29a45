/*
 * Plays voices through OpenAL from a pool of sources that grows up to a limit and is then reused.
 * Play finds or uploads the clip's buffer, claims a source and returns an id; later calls look the
 * voice up by that id and do nothing once it has ended. Update, called each frame, finishes fades,
 * returns ended sources to the pool and then deletes buffers of clips that are gone. Fades are
 * timed by the device's own clock where it has one. The methods that touch voices make this
 * object's context current first, since AL calls act on whichever is current.
 */
#include "engine/audio/OpenAlBackend.h"

#include <algorithm>
#include <cmath>

#include <AL/alext.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kMaxPitch = 255;     // OpenAL Soft's own limit
constexpr float kMaxGain = 10;       // mixer groups may boost up to ten times
constexpr float kMaxDistance = 500;  // where positioned sounds stop fading
constexpr double kFadeSeconds = 0.05;  // longer than OpenAL Soft's mixing period, over which it ramps a volume

// The game's z points forward, OpenAL's points backwards.
Vec3 ToAl(Vec3 v) { return {v.x, v.y, -v.z}; }

// NaN and both infinities give `lo`, so an infinite gain turns silent rather than loudest.
float Finite(float value, float lo, float hi) { return std::isfinite(value) ? std::clamp(value, lo, hi) : lo; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string DeviceName(ALCdevice* device) {
  // The fuller name may be asked for only where this extension exists; otherwise the basic one is
  // used.
  const ALCchar* name = alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")
                            ? alcGetString(device, ALC_ALL_DEVICES_SPECIFIER)
                            : nullptr;
  if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const std::string& device, std::string& error, int maxVoices) {
  ALCdevice* dev = alcOpenDevice(device.empty() ? nullptr : device.c_str());
  if (!dev) {
    error = device.empty() ? "OpenAL opens no default device" : "OpenAL cannot open the device '" + device + "'";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(dev, nullptr);
  if (!context) {
    // The name is read while the device is still open.
    error = "OpenAL cannot make a context on '" + DeviceName(dev) + "'";
    alcCloseDevice(dev);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(dev, context, std::max(1, maxVoices)));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, int maxVoices)
    : device_(device), context_(context), maxVoices_(maxVoices), deviceName_(DeviceName(device)) {
  Bind();
  // Volume falls as reference distance over distance: with a reference of 2, a sound 8 away plays
  // at 0.25. Nearer than the reference it stays at full volume.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Claim never grows the pool past this size, so the vector does not reallocate and pointers to
  // voices stay valid.
  voices_.reserve(static_cast<size_t>(maxVoices_));
  SetListener(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
  Check("setting up the listener");
  ChooseResampler();
}

// OpenAL Soft lists its resamplers from the plainest to the finest.
void OpenAlBackend::ChooseResampler() {
  if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return;
  ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
  // Resamplers are numbered from 0, so the last is count - 1. If this is not reached, Claim leaves
  // new sources on their default.
  if (Check("counting resamplers") && count > 0) resampler_ = count - 1;
}

OpenAlBackend::~OpenAlBackend() {
  Bind();
  // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
  for (Voice& v : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  Check("shutting down");
  // A context must not be current when it is destroyed, and the device can close only after its
  // contexts are gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

// The context is process-wide state; another output (a test's) may have taken it.
void OpenAlBackend::Bind() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// False, telling each kind of failure once, when the last AL calls failed.
bool OpenAlBackend::Check(const char* what) {
  // alGetError also clears the error, so one check covers all AL calls since the one before it.
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) return true;
  const ALchar* text = alGetString(error);
  WarnOnce(std::string(what) + "/" + std::to_string(error),
           Log::Join("OpenAL: ", what, ": ", text ? text : "error ", text ? "" : std::to_string(error)));
  return false;
}

void OpenAlBackend::WarnOnce(const std::string& key, const std::string& line) {
  if (told_.insert(key).second) Log::Warning(line);
}

OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) {
  // Free and fading sources carry the id 0, so a search for it would match one of them.
  if (voice == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) const {
  return const_cast<OpenAlBackend*>(this)->Find(voice);
}

// ---- clips ------------------------------------------------------------------

ALuint OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  // Buffers are cached by the clip's address. A new clip can be allocated where an old one was, so
  // the weak pointer has to confirm that it is still the same clip.
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end() && it->second.clip.lock() == clip) return it->second.buffer;
  if (it != buffers_.end()) {  // a clip that is gone left its buffer at this address
    alDeleteBuffers(1, &it->second.buffer);
    buffers_.erase(it);
  }
  ALuint buffer = Upload(*clip);
  // A failed upload is not cached, so the next Play tries again.
  if (buffer) buffers_[clip.get()] = {clip, buffer};
  return buffer;
}

ALuint OpenAlBackend::Upload(const AudioClip& clip) {
  if ((clip.channels != 1 && clip.channels != 2) || clip.sampleRate <= 0) {
    WarnOnce("clip/" + clip.name, Log::Join("OpenAL: clip '", clip.name, "' has ", clip.channels, " channels at ",
                                            clip.sampleRate, " Hz; only mono or stereo clips play"));
    return 0;
  }
  std::vector<int16_t> pcm(clip.samples.size());
  // Clamping keeps the product within 16 bits: 1 becomes 32767, while an unclamped 1.5 would give
  // 49151 and not fit.
  std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(),
                 [](float s) { return static_cast<int16_t>(std::lround(Finite(s, -1, 1) * 32767.0f)); });
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (!Check("making a buffer")) return 0;
  alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate);
  if (!Check("uploading a clip")) {
    alDeleteBuffers(1, &buffer);
    // Clears any error of the deletion, so that it is not blamed on the next checked call.
    alGetError();
    return 0;
  }
  return buffer;
}

// Buffers of clips nobody holds any more; no voice uses them, since voices hold their clips.
void OpenAlBackend::DropGoneClips() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    alDeleteBuffers(1, &it->second.buffer);
    it = buffers_.erase(it);
  }
}

// ---- voices -----------------------------------------------------------------

VoiceId OpenAlBackend::Play(std::shared_ptr<const AudioClip> clip, const VoiceStart& start) {
  if (!clip || clip->frameCount() == 0) return 0;
  Bind();
  // Fetched before a source is claimed, so a clip that cannot be uploaded does not cost another
  // voice its place.
  ALuint buffer = BufferFor(clip);
  if (!buffer) return 0;
  Voice* v = Claim(start.oneShot);
  if (!v) return 0;
  // Skips 0, which callers get when nothing was started.
  if (++nextId_ == 0) nextId_ = 1;
  *v = Voice{.source = v->source, .id = nextId_, .serial = ++serial_, .oneShot = start.oneShot, .loop = start.loop,
             .fadingIn = start.loop, .gain = Finite(start.gain, 0, kMaxGain),
             .spatialBlend = Finite(start.spatialBlend, 0, 1),
             .position = Finite(start.position) ? start.position : Vec3(0), .clip = std::move(clip)};
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
  // Loops start silent and Update raises them to `gain`; other sounds start at full level, which
  // keeps their attack.
  alSourcef(v->source, AL_GAIN, v->fadingIn ? 0.0f : v->gain);
  if (v->fadingIn) v->fadeAt = FadeEnd(kFadeSeconds / 2);  // mixed silent first, a change of volume is a ramp
  alSourcef(v->source, AL_PITCH, Finite(start.pitch, 0, kMaxPitch));
  alSourcei(v->source, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
  alSourcef(v->source, AL_REFERENCE_DISTANCE, Finite(start.minDistance, 0.01f, kMaxDistance));
  Place(*v);
  if (start.startTime > 0) {  // an offset must lie inside the clip
    float frame = std::floor(Finite(start.startTime, 0, v->clip->length()) * static_cast<float>(v->clip->sampleRate));
    // A start time equal to the length of a 1 s clip at 48000 Hz gives frame 48000, one past the
    // last, and becomes 47999.
    alSourcei(v->source, AL_SAMPLE_OFFSET, std::min(static_cast<ALint>(frame), v->clip->frameCount() - 1));
  }
  alSourcePlay(v->source);
  // Catches a failure in any of the settings above; Release then hands the source back to the
  // pool.
  if (!Check("starting a voice")) {
    Release(*v);
    return 0;
  }
  return v->id;
}

// A free source of the pool, a new one while the pool has room, else a stolen one.
OpenAlBackend::Voice* OpenAlBackend::Claim(bool oneShot) {
  for (Voice& v : voices_)
    if (!v.id && !v.stopping) return &v;
  if (static_cast<int>(voices_.size()) < maxVoices_) {
    ALuint source = 0;
    alGenSources(1, &source);
    // If OpenAL can make no more sources, the search goes on below among the existing ones.
    if (Check("making a source")) {
      alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
      alSourcef(source, AL_MAX_GAIN, kMaxGain);
      if (resampler_ >= 0) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, resampler_);
      voices_.push_back(Voice{source});
      return &voices_.back();
    }
  }
  for (Voice& v : voices_)  // a voice fading out ends a little early
    if (v.stopping) {
      Release(v);
      return &v;
    }
  if (Voice* v = Steal()) return v;
  WarnOnce("full", Log::Join("OpenAL: all ", voices_.size(), " voices are busy with looping sounds; ",
                             oneShot ? "a one-shot" : "a sound", " is dropped"));
  return nullptr;
}

// The oldest one-shot, else the oldest sound that ends by itself; loops are kept.
OpenAlBackend::Voice* OpenAlBackend::Steal() {
  Voice* best = nullptr;
  // The lowest rank goes first, and within a rank the lowest serial, which is the oldest. Among
  // one-shots 7 and 9 and a plain sound 3, one-shot 7 is taken.
  auto rank = [](const Voice& v) { return v.oneShot ? 0 : v.loop ? 2 : 1; };
  for (Voice& v : voices_) {
    if (rank(v) == 2) continue;
    if (!best || rank(v) < rank(*best) || (rank(v) == rank(*best) && v.serial < best->serial)) best = &v;
  }
  // Cut off without a fade, because the source is needed at once.
  if (best) Release(*best);
  return best;
}

void OpenAlBackend::Place(const Voice& v) {
  bool everywhere = v.spatialBlend <= 0;
  // Placed along the line from listener to object: with a blend of 0.5, an object 10 away sounds
  // from 5 away. At 0 the source sits on the listener and moves with it.
  Vec3 at = everywhere ? Vec3(0) : ToAl(listener_ + (v.position - listener_) * v.spatialBlend);
  alSourcei(v.source, AL_SOURCE_RELATIVE, everywhere ? AL_TRUE : AL_FALSE);
  alSource3f(v.source, AL_POSITION, at.x, at.y, at.z);
}

void OpenAlBackend::Release(Voice& v) {
  alSourceStop(v.source);
  // The buffer can be changed only on a stopped source. Detaching it before the voice lets go of
  // its clip lets DropGoneClips delete the buffer later.
  alSourcei(v.source, AL_BUFFER, 0);
  Check("stopping a voice");
  // Keeps the source and resets the rest, which marks it free for Claim.
  v = Voice{v.source};
}

void OpenAlBackend::Stop(VoiceId voice) {
  Bind();
  if (Voice* v = Find(voice)) FadeOut(*v);
}

// The id is free at once; the source sounds on, turned down, until the device has mixed the ramp.
void OpenAlBackend::FadeOut(Voice& v) {
  alSourcef(v.source, AL_GAIN, 0);
  Check("stopping a voice");
  // From here Find misses the voice, so no later call can turn it up again. It still holds its
  // clip, and so the buffer, until Release.
  v.id = 0;
  v.stopping = true;
  v.fadeAt = FadeEnd(kFadeSeconds);
}

// Where OpenAL cannot tell how far it has mixed, a fade ends at the next Update.
double OpenAlBackend::FadeEnd(double seconds) const {
  // Without the clock both this and mixedSeconds() are 0, so the comparison in Update holds at
  // once.
  return alcIsExtensionPresent(device_, "ALC_SOFT_device_clock") ? mixedSeconds() + seconds : 0;
}

void OpenAlBackend::SetPaused(VoiceId voice, bool paused) {
  Bind();
  Voice* v = Find(voice);
  if (!v) return;
  // If the query fails, this value matches neither branch and nothing changes.
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(v->source);
  if (!paused && state == AL_PAUSED) alSourcePlay(v->source);  // an ended voice stays ended
  Check(paused ? "pausing a voice" : "resuming a voice");
}

void OpenAlBackend::SetGain(VoiceId voice, float gain) {
  Bind();
  if (Voice* v = Find(voice)) {
    v->gain = Finite(gain, 0, kMaxGain);
    // The stored gain is applied by Update when the fade-in is due; setting it now would skip the
    // silent start.
    if (v->fadingIn) return;
    alSourcef(v->source, AL_GAIN, v->gain);
    Check("setting a volume");
  }
}

void OpenAlBackend::SetPitch(VoiceId voice, float pitch) {
  Bind();
  if (Voice* v = Find(voice)) {
    alSourcef(v->source, AL_PITCH, Finite(pitch, 0, kMaxPitch));
    Check("setting a pitch");
  }
}

void OpenAlBackend::SetLoop(VoiceId voice, bool loop) {
  Bind();
  if (Voice* v = Find(voice)) {
    // Kept beside OpenAL's own flag because Steal uses it to spare loops.
    v->loop = loop;
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Check("setting looping");
  }
}

void OpenAlBackend::SetPosition(VoiceId voice, Vec3 position) {
  Bind();
  if (Voice* v = Find(voice); v && Finite(position)) {
    v->position = position;
    Place(*v);
    Check("placing a voice");
  }
}

void OpenAlBackend::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
  if (!Finite(position) || !Finite(forward) || !Finite(up)) return;
  Bind();
  // Stored before the voices are placed again below, since Place reads it.
  listener_ = position;
  Vec3 at = ToAl(forward), top = ToAl(up), p = ToAl(position);
  const ALfloat orientation[6] = {at.x, at.y, at.z, top.x, top.y, top.z};
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  alListenerfv(AL_ORIENTATION, orientation);
  for (const Voice& v : voices_)  // voices between listener and object follow the listener
    if (v.id && v.spatialBlend > 0 && v.spatialBlend < 1) Place(v);
  Check("placing the listener");
}

void OpenAlBackend::Update(float) {
  Bind();
  double mixed = mixedSeconds();
  for (Voice& v : voices_) {
    // Release also clears the id, so a finished fade is skipped by the next line.
    if (v.stopping && mixed >= v.fadeAt) Release(v);
    if (!v.id) continue;
    if (v.fadingIn && mixed >= v.fadeAt) {
      alSourcef(v.source, AL_GAIN, v.gain);
      v.fadingIn = false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // A paused voice is in neither state and keeps its source.
    if (state == AL_STOPPED || state == AL_INITIAL) Release(v);
  }
  // Comes after the loop, because voices released there may have been the last holders of their
  // clips.
  DropGoneClips();
  Check("updating voices");
  ALCint connected = ALC_TRUE;
  if (!lost_ && alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) {
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (connected == ALC_FALSE) {
      lost_ = true;
      Log::Warning("audio: the sound device '", deviceName_, "' is gone: playing silently");
    }
  }
}

int OpenAlBackend::voiceCount() const {
  // Voices fading out have no id any more and are not counted.
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

bool OpenAlBackend::IsSounding(VoiceId voice) const { return Find(voice) != nullptr; }

double OpenAlBackend::mixedSeconds() const {
  if (!alcIsExtensionPresent(device_, "ALC_SOFT_device_clock")) return 0;
  // An extension's function is not linked directly but looked up at run time on the device.
  auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
  if (!get) return 0;
  ALCint64SOFT nanoseconds = 0;
  get(device_, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
  return static_cast<double>(nanoseconds) * 1e-9;
}

}  // namespace engine
