/*
 * Measures samples as RMS levels in decibels and reads the table of wanted levels by kind. Both
 * measurements reduce the samples to a mean square and share one conversion. Tables are checked
 * entry by entry, and one bad entry rejects the whole table.
 */
#include "engine/audio/AudioLoudness.h"

#include <algorithm>
#include <cmath>

#include "engine/content/JsonFields.h"

namespace engine {
namespace {

// Ten times the log of the mean square equals twenty times the log of the RMS: an RMS of 0.1 gives
// 0.01, so -20 dB. The floor keeps silence finite, at -180 dB.
float ToDb(double meanSquare) { return static_cast<float>(10 * std::log10(std::max(meanSquare, 1e-18))); }

}  // namespace

bool AudioLoudness::Find(std::string_view kind, float& db) const {
  auto it = kinds_.find(kind);
  if (it == kinds_.end()) return false;
  db = it->second;
  return true;
}

float AudioLoudness::SteadyDb(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return ToDb(samples.empty() ? 0 : sum / static_cast<double>(samples.size()));
}

// A running sum over the window, so a long clip costs one pass.
float AudioLoudness::ShortDb(const std::vector<float>& samples, int sampleRate) {
  // At 22050 Hz this is 1102 samples. A clip with fewer is measured over its whole length, and the
  // minimum of 1 avoids dividing by zero when it is empty.
  size_t window = std::clamp<size_t>(static_cast<size_t>(kShortWindow * static_cast<float>(sampleRate)), 1,
                                     std::max<size_t>(samples.size(), 1));
  double sum = 0, best = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
    if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
    // Sums taken before the window has filled cannot mislead, as squares only add to them.
    best = std::max(best, sum);
  }
  return ToDb(best / static_cast<double>(window));
}

std::shared_ptr<AudioLoudness> AudioLoudness::FromJson(const nlohmann::json& j, std::string& error) {
  auto kinds = j.is_object() ? j.find("kinds") : j.end();
  if (!j.is_object() || kinds == j.end() || !kinds->is_object())
    return error = "needs an object \"kinds\" of levels by name", nullptr;
  auto table = std::make_shared<AudioLoudness>();
  for (auto it = kinds->begin(); it != kinds->end(); ++it) {
    if (!it->is_number() || it->get<float>() > 0 || it->get<float>() < -120)
      return error = "\"" + it.key() + "\": a level in dB of full scale, from -120 to 0", nullptr;
    table->kinds_[it.key()] = it->get<float>();
  }
  return table;
}

std::shared_ptr<AudioLoudness> AudioLoudness::LoadFile(const std::string& file, std::string& error) {
  auto j = jsonfields::ReadFile(file, error);
  auto table = j ? FromJson(*j, error) : nullptr;
  if (!table) error = jsonfields::ContentPath(file) + ": " + error;
  return table;
}

}  // namespace engine
