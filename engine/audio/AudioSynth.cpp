/*
 * Turns a JSON recipe into the samples of a mono clip. RenderRecipe reads the settings of the
 * whole clip, then reads and renders the parts one by one, adding them into a buffer that starts
 * as silence. Then come the steps that need the finished mix, in a fixed order: the low-pass
 * filter, the cross-fade of a loop's tail into its start, and the scaling to a level. A reader
 * that fails returns false with the reason in `error`, and callers put the enclosing element
 * before it, as in "parts[1]: tone: vibrato: ...".
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLoudness.h"
#include "engine/content/JsonFields.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using jsonfields::Json;
using jsonfields::Number;
constexpr float kTwoPi = 6.283185307179586f;
constexpr float kMaxSeconds = 60;

struct Modulation {
  float rate = 0, depth = 0;
};

// The short default attack and release keep a part without an "env" from starting or ending on a
// step, which is heard as a click.
struct Envelope {
  float attack = 0.002f, decay = 0, sustain = 1, release = 0.005f;

  // Linear attack and release, an exponential-looking decay that lands on the sustain level.
  float Level(float t, float length) const {
    float level = sustain;
    // An attack or decay of 0 skips its branch, so neither division sees a zero.
    if (t < attack) {
      level = t / attack;
    } else if (t < attack + decay) {
      constexpr float k = 5, tail = 0.006737947f;  // exp(-5)
      float x = (t - attack) / decay;
      // Taking off the tail and dividing by what is left makes the curve run from exactly 1 to
      // exactly the sustain level. With sustain 0, halfway through the decay: (exp(-2.5) - 0.0067)
      // / 0.9933 = 0.076.
      level = sustain + (1 - sustain) * (std::exp(-k * x) - tail) / (1 - tail);
    }
    // The release multiplies whatever level the earlier stages gave, so it may overlap them. With
    // a release of 0.005 the factor is 0.5 at 0.0025 s before the end.
    if (release > 0 && t > length - release) level *= std::max(0.0f, (length - t) / release);
    return level;
  }
};

struct Part {
  bool noise = false;
  std::string wave = "sine";
  float freq = 440, to = 0;  // to: 0 for no glide
  std::vector<float> notes;
  Modulation vibrato, tremolo;
  float cutoff = 0;  // 0: unfiltered
  // A length of 0 means the rest of the clip, filled in by ReadPart; an `every` of 0 means the
  // part sounds once.
  float start = 0, length = 0, gain = 1, every = 0;
  Envelope env;
};

// xorshift64*: the synthesiser's own deterministic noise.
class Noise {
 public:
  // A state of 0 would stay 0 through the shifts and repeat one value for ever, so that seed is
  // replaced.
  explicit Noise(uint64_t seed) : state_(seed ? seed : 0x2545F4914F6CDD1DULL) {}
  float Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t bits = (state_ * 0x2545F4914F6CDD1DULL) >> 40;  // 24 bits
    // A float holds 24 bits exactly: 0 gives -1, 8388608 gives 0, and the largest value stays just
    // below 1.
    return static_cast<float>(bits) / 8388608.0f - 1.0f;
  }

 private:
  uint64_t state_;
};

uint64_t Hash(const std::string& text) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  // Reading the bytes as unsigned gives a name outside ASCII the same hash whether or not the
  // platform's char is signed.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
  return h;
}

// `phase` counts cycles, not radians, and only its fraction matters. A name that matches no branch
// gives a sine; ReadTone has refused unknown ones before.
float Wave(const std::string& wave, float phase) {
  float frac = phase - std::floor(phase);
  if (wave == "square") return frac < 0.5f ? 1.0f : -1.0f;
  if (wave == "saw") return 2 * frac - 1;
  // Starts at its peak: 1 at 0, 0 at a quarter, -1 at half a cycle.
  if (wave == "triangle") return 4 * std::abs(frac - 0.5f) - 1;
  return std::sin(kTwoPi * frac);
}

// Moves by equal ratios in equal times, which the ear hears as an even slide: from 110 to 40 Hz
// the middle is 66 Hz, not 75.
float Glide(float from, float to, float u) { return to > 0 ? from * std::pow(to / from, u) : from; }

bool ReadModulation(const Json& j, const char* key, Modulation& m, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // The comma operator assigns `error` first and then returns false; the other readers use the
  // same form.
  if (!it->is_object()) return error = std::string("\"") + key + "\" must be an object", false;
  if (!Number(*it, "rate", m.rate, 0, 1000, error) || !Number(*it, "depth", m.depth, 0, 1, error))
    return error = std::string(key) + ": " + error, false;
  return true;
}

bool ReadEnvelope(const Json& j, Envelope& env, std::string& error) {
  auto it = j.find("env");
  if (it == j.end()) return true;
  if (!it->is_object()) return error = "\"env\" must be an object", false;
  if (!Number(*it, "attack", env.attack, 0, kMaxSeconds, error) || !Number(*it, "decay", env.decay, 0, kMaxSeconds, error) ||
      !Number(*it, "sustain", env.sustain, 0, 1, error) || !Number(*it, "release", env.release, 0, kMaxSeconds, error))
    return error = "env: " + error, false;
  return true;
}

// `nyquist` is half the sample rate; a frequency above it would fold back and sound as a lower
// one.
bool ReadTone(const Json& j, float nyquist, Part& p, std::string& error) {
  static const char* waves[] = {"sine", "square", "saw", "triangle"};
  if (!jsonfields::Text(j, "wave", p.wave, error) || !Number(j, "freq", p.freq, 1, nyquist, error) ||
      !Number(j, "to", p.to, 1, nyquist, error) || !ReadModulation(j, "vibrato", p.vibrato, error))
    return false;
  if (std::find(std::begin(waves), std::end(waves), p.wave) == std::end(waves))
    return error = "unknown wave \"" + p.wave + "\"", false;
  // When notes are given, RenderOnce takes its pitch from them and ignores "freq" and "to".
  if (auto notes = j.find("notes"); notes != j.end()) {
    if (!notes->is_array() || notes->empty()) return error = "\"notes\" must be a list of frequencies", false;
    for (const Json& n : *notes) {
      // The type is tested first because get<float>() throws on a string.
      if (!n.is_number() || n.get<float>() < 1 || n.get<float>() > nyquist)
        return error = "\"notes\" must be frequencies from 1 to " + std::to_string(static_cast<int>(nyquist)), false;
      p.notes.push_back(n.get<float>());
    }
  }
  return true;
}

bool ReadSource(const Json& j, float nyquist, Part& p, std::string& error) {
  bool tone = j.contains("tone"), noise = j.contains("noise");
  // Equal flags mean that both or neither were given.
  if (tone == noise) return error = "needs either \"tone\" or \"noise\"", false;
  p.noise = noise;
  const Json& source = j.at(noise ? "noise" : "tone");
  if (!source.is_object()) return error = std::string(noise ? "\"noise\"" : "\"tone\"") + " must be an object", false;
  bool ok = noise ? Number(source, "cutoff", p.cutoff, 10, nyquist, error) && Number(source, "to", p.to, 10, nyquist, error)
                  : ReadTone(source, nyquist, p, error);
  if (!ok) return error = std::string(noise ? "noise: " : "tone: ") + error, false;
  // Glide divides by its starting value, so a glide from no cutoff has to be refused here.
  if (noise && p.to > 0 && p.cutoff <= 0) return error = "noise: \"to\" needs a \"cutoff\" to glide from", false;
  return true;
}

bool ReadPart(const Json& j, float clipLength, float nyquist, Part& p, std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  if (!ReadSource(j, nyquist, p, error) || !Number(j, "start", p.start, 0, clipLength, error) ||
      !Number(j, "length", p.length, 0.001f, kMaxSeconds, error) || !Number(j, "gain", p.gain, 0, 4, error) ||
      !Number(j, "every", p.every, 0.01f, kMaxSeconds, error) || !ReadEnvelope(j, p.env, error) ||
      !ReadModulation(j, "tremolo", p.tremolo, error))
    return false;
  // In a clip of 0.45 s, a part starting at 0.1 lasts 0.35 s. A start at the very end leaves 0,
  // and RenderPart then renders nothing.
  if (p.length <= 0) p.length = clipLength - p.start;
  return true;
}

// Adds one sounding of the part to `out`, cut off where the buffer ends. Phase and filter start
// afresh on each call, but `noise` runs on, so repeats of a noise part differ from one another.
void RenderOnce(const Part& p, float start, int repeat, int sampleRate, Noise& noise, std::vector<float>& out) {
  auto first = static_cast<size_t>(std::lround(start * static_cast<float>(sampleRate)));
  auto count = static_cast<size_t>(std::lround(p.length * static_cast<float>(sampleRate)));
  float sr = static_cast<float>(sampleRate);
  // With three notes, repeat 4 plays the one at index 1.
  float base = p.notes.empty() ? p.freq : p.notes[static_cast<size_t>(repeat) % p.notes.size()];
  float glideTo = p.notes.empty() ? p.to : 0;
  double phase = 0;
  float low = 0;
  for (size_t j = 0; j < count && first + j < out.size(); ++j) {
    float t = static_cast<float>(j) / sr;
    float u = t / p.length;
    float x;
    if (p.noise) {
      x = noise.Next();
      if (p.cutoff > 0) {
        // A one-pole low-pass: `low` moves part of the way to the new sample, by 0.54 of the gap
        // for 6000 Hz at a rate of 48000. The factor is worked out per sample because the cutoff
        // may glide.
        low += (1 - std::exp(-kTwoPi * Glide(p.cutoff, p.to, u) / sr)) * (x - low);
        x = low;
      }
    } else {
      float f = Glide(base, glideTo, u) * (1 + p.vibrato.depth * std::sin(kTwoPi * p.vibrato.rate * t));
      // Adding up small steps keeps the wave continuous while its frequency changes; multiplying
      // the current frequency by the time would make the phase jump.
      phase += f / sr;
      x = Wave(p.wave, static_cast<float>(phase));
    }
    // Only ever lowers the level: with a depth of 0.4 it swings between 1 and 0.6.
    float tremolo = 1 - p.tremolo.depth * (0.5f + 0.5f * std::sin(kTwoPi * p.tremolo.rate * t));
    out[first + j] += x * p.gain * p.env.Level(t, p.length) * tremolo;
  }
}

void RenderPart(const Part& p, float clipLength, int sampleRate, Noise& noise, std::vector<float>& out) {
  int repeat = 0;
  // Repeats closer together than the part's length overlap and add up. From 0, every 0.2 s in a
  // clip of 0.5 s, the part sounds at 0, 0.2 and 0.4.
  for (float start = p.start; start < clipLength; start += p.every, ++repeat) {
    RenderOnce(p, start, repeat, sampleRate, noise, out);
    // With an `every` of 0 the start would not move and the loop would not end.
    if (p.every <= 0) break;
  }
}

bool ReadSeed(const Json& recipe, const std::string& name, uint64_t& seed, std::string& error) {
  seed = Hash(name);
  auto it = recipe.find("seed");
  if (it == recipe.end()) return true;
  // Refuses negative and fractional numbers, and also a plain int put into the json by C++ code,
  // which the library stores as signed.
  if (!it->is_number_unsigned()) return error = "\"seed\" must be a whole number from 0", false;
  seed = it->get<uint64_t>();
  return true;
}

// Two Butterworth sections: 24 dB an octave above `cutoff`.
void LowPass(std::vector<float>& samples, float cutoff, int sampleRate) {
  // The cap keeps the filter below half the sample rate: at 48000 Hz, a cutoff of 96000 becomes
  // 21600.
  float w = kTwoPi * std::min(cutoff, 0.45f * static_cast<float>(sampleRate)) / static_cast<float>(sampleRate);
  // A section's gain at the cutoff equals its q, so the two together give 0.5412 × 1.3066 = 0.707,
  // which is 3 dB down.
  for (float q : {0.5412f, 1.3066f}) {
    float alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    float b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : samples) {
      float y = b0 * s + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
      // The older values must move first, and `s` must still hold the input here.
      x2 = x1, x1 = s, y2 = y1, y1 = y;
      s = y;
    }
  }
}

// The tail past `frames` fades out over the start as the start fades in.
void CloseLoop(std::vector<float>& samples, size_t frames) {
  // Needs at least `frames` samples and a tail no longer than `frames`; RenderRecipe adds at most
  // a quarter of the length. A loop of 2 s at 48000 Hz has 98400 samples, 2400 of them tail.
  size_t fade = samples.size() - frames;
  for (size_t i = 0; i < fade; ++i) {
    float in = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
    // The first sample is almost purely the one that followed the last kept sample, so the jump
    // back to the start continues the wave.
    samples[i] = samples[i] * in + samples[frames + i] * (1 - in);
  }
  samples.resize(frames);
}

struct Whole {
  float length = 0, gain = 1, lowpass = 0, heardAt = 1;
  bool loop = false;
  std::string kind;
};

bool ReadWhole(const Json& recipe, Whole& w, std::string& error) {
  if (!Number(recipe, "length", w.length, 0.001f, kMaxSeconds, error) || !Number(recipe, "gain", w.gain, 0, 1, error) ||
      !Number(recipe, "lowpass", w.lowpass, 10, 96000, error) || !Number(recipe, "heardAt", w.heardAt, 0.001f, 1, error) ||
      !jsonfields::Flag(recipe, "loop", w.loop, error) || !jsonfields::Text(recipe, "kind", w.kind, error))
    return false;
  if (w.length <= 0) return error = "needs a \"length\" in seconds", false;
  return true;
}

// The factor that makes the mix as loud as its kind (or, without one, keeps it from clipping).
float Level(const std::string& name, const Whole& w, const std::vector<float>& samples, int sampleRate,
            const AudioLoudness* loudness) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // Turns down but never up: a peak of 2 gives 0.5, a peak of 0.3 gives 1.
  float plain = peak > 1 ? 1 / peak : 1.0f;
  if (w.kind.empty() || !loudness) return plain;  // a table that cannot be read is told where it is read
  float target = 0;
  if (!loudness->Find(w.kind, target)) {
    Log::Warning("audio clip '", name, "': the kind \"", w.kind, "\" is not in the loudness table; it plays as mixed");
    return plain;
  }
  float measured = w.loop ? AudioLoudness::SteadyDb(samples) : AudioLoudness::ShortDb(samples, sampleRate);
  // For a target of -20 dB, a measured -26 and a heardAt of 0.5: 10^0.3 / 0.5 = 3.99.
  float scale = std::pow(10.0f, (target - measured) / 20) / w.heardAt;
  // Continuing with a peak of 0.5: 0.5 × 3.99 is 6 dB over full scale, so the factor drops to 2.
  if (peak * scale > 1) {  // played anyway, as loud as it can be
    Log::Warning("audio clip '", name, "': at the level of its kind \"", w.kind, "\" it would peak ",
                 20 * std::log10(peak * scale), " dB above full scale; it plays that much quieter");
    scale = 1 / peak;
  }
  return scale;
}

bool RenderRecipe(const std::string& name, const Json& recipe, int sampleRate, const AudioLoudness* loudness,
                  AudioClip& clip, std::string& error) {
  if (!recipe.is_object()) return error = "a recipe must be an object", false;
  Whole whole;
  uint64_t base = 0;
  if (!ReadWhole(recipe, whole, error) || !ReadSeed(recipe, name, base, error)) return false;
  auto parts = recipe.find("parts");
  if (parts == recipe.end() || !parts->is_array() || parts->empty()) return error = "needs a list of \"parts\"", false;
  float rate = static_cast<float>(sampleRate);
  auto frames = static_cast<size_t>(std::lround(whole.length * rate));
  // A loop renders a little past its end, for the seam.
  float rendered = whole.loop ? whole.length + std::min(0.05f, whole.length / 4) : whole.length;
  // Starts as silence because the parts add to it. A loop of 2 s gets 0.05 s extra, one of 0.1 s
  // gets 0.025.
  clip.samples.assign(static_cast<size_t>(std::lround(rendered * rate)), 0.0f);
  for (size_t i = 0; i < parts->size(); ++i) {
    Part p;
    if (!ReadPart((*parts)[i], rendered, rate / 2, p, error))
      return error = "parts[" + std::to_string(i) + "]: " + error, false;
    // Each part has a noise stream of its own, set by its place in the list, so adding a part at
    // the end leaves the noise of the earlier ones as it was.
    Noise noise(base ^ ((i + 1) * 0x9E3779B97F4A7C15ULL));
    RenderPart(p, rendered, sampleRate, noise, clip.samples);
  }
  // Must come before CloseLoop: the filter starts from silence, and run afterwards it would break
  // the join between end and start.
  if (whole.lowpass > 0) LowPass(clip.samples, whole.lowpass, sampleRate);
  if (whole.loop) CloseLoop(clip.samples, frames);
  float scale = Level(name, whole, clip.samples, sampleRate, loudness) * whole.gain;
  for (float& s : clip.samples) s *= scale;
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioSynth::Render(const std::string& name, const nlohmann::json& recipe, int sampleRate,
                                              std::string& error, const AudioLoudness* loudness) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->channels = 1;
  clip->sampleRate = sampleRate;
  if (!RenderRecipe(name, recipe, sampleRate, loudness, *clip, error)) return nullptr;
  return clip;
}

}  // namespace engine
