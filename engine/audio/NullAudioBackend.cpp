/*
 * Simulates playback without sound: Play logs the start and adds a voice to a map, the setters
 * change it, and Update moves its time on and drops it once its clip has run out. Calls for an id
 * that has ended or was never given do nothing.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId NullAudioBackend::Play(std::shared_ptr<const AudioClip> clip, const VoiceStart& start) {
  if (!clip) return 0;
  played_.push_back({clip->name, start.oneShot, start.loop, start.gain, start.pitch});
  // Drops the oldest entry, so a long run keeps at most kHistory.
  if (played_.size() > kHistory) played_.pop_front();
  VoiceId id = nextId_++;
  voices_[id] = Voice{std::move(clip), start.startTime, start.gain, start.pitch, start.loop, false, start.position};
  return id;
}

NullAudioBackend::Voice* NullAudioBackend::Live(VoiceId voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (Voice* v = Live(voice)) v->paused = paused;
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
  if (Voice* v = Live(voice)) v->gain = gain;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Live(voice)) v->pitch = pitch;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Live(voice)) v->loop = loop;
}

void NullAudioBackend::SetPosition(VoiceId voice, Vec3 position) {
  if (Voice* v = Live(voice)) v->position = position;
}

void NullAudioBackend::Update(float delta) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    double length = v.clip->length();
    // Pitch scales the speed: 0.5 s at pitch 2 moves 1 s into the clip. A negative pitch holds the
    // voice still, so time never runs backwards.
    if (!v.paused) v.time += static_cast<double>(delta) * std::max(0.0f, v.pitch);
    // Keeps the overshoot: 1.3 s in a 1 s loop becomes 0.3. An empty clip is left out because fmod
    // by zero gives NaN.
    if (v.loop && length > 0) v.time = std::fmod(v.time, length);
    // Erasing returns the next iterator, so the walk goes on safely.
    it = !v.loop && v.time >= length ? voices_.erase(it) : std::next(it);
  }
}

std::vector<std::string> NullAudioBackend::PlayedClips() const {
  std::vector<std::string> names;
  for (const auto& p : played_) names.push_back(p.clip);
  return names;
}

}  // namespace engine
