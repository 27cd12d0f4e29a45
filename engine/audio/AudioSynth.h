#pragma once
// Makes the game's clips from recipes, so that the game needs no recorded
// sound files. A recipe mixes parts:
//
//   "shot": {"length": 0.45, "gain": 0.9, "parts": [
//     {"noise": {"cutoff": 6000, "to": 700}, "env": {"decay": 0.12, "sustain": 0}},
//     {"tone": {"wave": "sine", "freq": 110, "to": 40}, "gain": 0.7, "env": {"decay": 0.3, "sustain": 0}}]}
//
// "tone": "wave" sine, square, saw or triangle; "freq" in Hz, gliding to "to"
//   over the part; "vibrato": {"rate": Hz, "depth": fraction of the frequency};
//   "notes": frequencies taken in turn each time the part repeats.
// "noise": white noise; "cutoff" in Hz of a low-pass filter, gliding to "to".
// Every part: "start" and "length" in seconds (default: to the end of the clip),
// "gain", "every" (repeats that often), "env" (attack, decay towards the
// sustain level, release, in seconds) and "tremolo": {"rate": Hz, "depth": 0..1}.
// The whole clip: "lowpass" in Hz, a steep filter over the mix (a sound that is
// played faster keeps its top below the output's); "loop": true makes the end
// run on into the start without a seam (the tail is cross-faded into it).
// A mix that would clip is scaled down, then the clip's "gain" applies. A recipe
// with a "kind" is made as loud as the loudness table says that kind is heard
// (see AudioLoudness.h), at a source volume of "heardAt" (default 1: the game
// plays it at a lower volume, and the clip makes up for it); its "gain" is then
// a trim. A recipe always gives the same samples: the noise has its own generator,
// seeded from the clip's name (or its "seed"), and never touches the game's random numbers.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AudioClip;
class AudioLoudness;

class AudioSynth {
 public:
  /// Renders a mono clip; null with `error` naming the part at fault. Without
  /// `loudness` a kind is not levelled.
  static std::shared_ptr<AudioClip> Render(const std::string& name, const nlohmann::json& recipe, int sampleRate,
                                           std::string& error, const AudioLoudness* loudness = nullptr);
};

}  // namespace engine
