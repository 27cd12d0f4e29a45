#pragma once
// How loud each kind of sound is heard, in dB of full scale, so that the mix
// is tuned in one table rather than clip by clip:
//
//   {"kinds": {"engine": -17, "gunshot": -9, "ambience": -44}}
//
// A recipe names its kind (see AudioSynth.h) and is made exactly that loud.
// A steady sound (a recipe that loops) is measured over the whole clip, a
// short one over its loudest 50 ms, both as RMS of the samples.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AudioLoudness {
 public:
  static constexpr float kShortWindow = 0.05f;  // seconds

  /// The level of `kind`; false when the table has no such kind.
  bool Find(std::string_view kind, float& db) const;
  const std::map<std::string, float, std::less<>>& kinds() const { return kinds_; }

  /// RMS of all of `samples`, in dB of full scale.
  static float SteadyDb(const std::vector<float>& samples);
  /// RMS of the loudest kShortWindow of `samples`, in dB of full scale.
  static float ShortDb(const std::vector<float>& samples, int sampleRate);

  /// Reads a table; null with `error` naming the entry at fault.
  static std::shared_ptr<AudioLoudness> FromJson(const nlohmann::json& j, std::string& error);
  static std::shared_ptr<AudioLoudness> LoadFile(const std::string& file, std::string& error);

 private:
  std::map<std::string, float, std::less<>> kinds_;
};

}  // namespace engine
