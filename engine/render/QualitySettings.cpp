/*
 * Keeps the nine presets, the current level, the render scale and the last load's errors in one
 * static State that the methods here share. LoadFile hands its text to LoadText, which reads into
 * scratch arrays, applies the "sameAs" aliases, fills the gaps and only then copies the outcome
 * into the State. Bad entries become messages while the good ones still take effect. A load leaves
 * the chosen level alone, so Current() can give new values without a call to SetQualityLevel.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct State {
  std::array<QualityPreset, QualitySettings::kLevels> presets{};
  int level = 0;
  float renderScale = 1;
  std::vector<std::string> errors;
};

State& S() {
  static State state;
  return state;
}

int ClampLevel(int level) { return std::clamp(level, 0, QualitySettings::kLevels - 1); }

// Reads one preset's entries over `preset`; each bad one goes in `errors`.
class PresetReader {
 public:
  PresetReader(const std::string& where, std::vector<std::string>& errors) : where_(where), errors_(errors) {}

  // Overwrites only the keys the entry gives; a rejected one leaves the preset's value as it was.
  // A switch that is not a boolean fails its own test and falls through to the last branch, which
  // reports it.
  void Read(const Json& entry, QualityPreset& preset) {
    for (const auto& [key, value] : entry.items()) {
      if (key == "level") continue;
      if (key == "name" && value.is_string()) {
        preset.name = value.get<std::string>();
      } else if (key == "drawDistance") {
        Number(key, value, 1, 100000, preset.drawDistance);
      } else if (key == "layerCullDistances") {
        Layers(value, preset.layerCullDistances);
      } else if (key == "shadowResolution") {
        Whole(key, value, 0, 8192, preset.shadowResolution);
      } else if (key == "shadowDistance") {
        Number(key, value, 1, 10000, preset.shadowDistance);
      } else if (key == "softShadows" && value.is_boolean()) {
        preset.softShadows = value.get<bool>();
      } else if (key == "antiAliasing") {
        Whole(key, value, 0, 8, preset.antiAliasing);
      } else if (key == "anisotropicFiltering") {
        Whole(key, value, 1, 16, preset.anisotropicFiltering);
      } else if (key == "trilinear" && value.is_boolean()) {
        preset.trilinear = value.get<bool>();
      } else if (key == "pointLights") {
        Whole(key, value, 0, 8, preset.pointLights);
      } else if (key == "vertexLighting" && value.is_boolean()) {
        preset.vertexLighting = value.get<bool>();
      } else if (key == "distanceFog" && value.is_boolean()) {
        preset.distanceFog = value.get<bool>();
      } else if (key == "distanceFogStart") {
        Number(key, value, 0, 1, preset.distanceFogStart);
      } else {
        Fail(key, "unknown key or wrong type");
      }
    }
  }

  void Fail(const std::string& key, const std::string& why) {
    errors_.push_back(where_ + (key.empty() ? "" : " \"" + key + "\"") + ": " + why);
  }

 private:
  void Number(const std::string& key, const Json& v, float lo, float hi, float& out) {
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
      return Fail(key, "a number from " + std::to_string(lo) + " to " + std::to_string(hi) + " expected");
    out = v.get<float>();
  }
  void Whole(const std::string& key, const Json& v, int lo, int hi, int& out) {
    // Compared as long long, so a value too big for int is refused before it is narrowed. 4.0 is
    // refused too, since JSON parsing makes it a float.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
      return Fail(key, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " expected");
    out = v.get<int>();
  }
  void Layers(const Json& v, std::array<float, 32>& out) {
    if (!v.is_object()) return Fail("layerCullDistances", "an object of layer number: distance expected");
    for (const auto& [layer, distance] : v.items()) {
      char* end = nullptr;
      const long index = std::strtol(layer.c_str(), &end, 10);
      // strtol gives 0 for an empty key, hence the separate test; in "3x" the end pointer stops at
      // the x, so that key is refused too.
      if (layer.empty() || *end != '\0' || index < 0 || index > 31) {
        Fail("layerCullDistances", "layer \"" + layer + "\" is not 0 to 31");
        continue;
      }
      Number("layerCullDistances." + layer, distance, 0, 100000, out[static_cast<size_t>(index)]);
    }
  }

  // A copy, because LoadText passes a temporary string; the error list is only referred to and
  // must outlive the reader.
  std::string where_;
  std::vector<std::string>& errors_;
};

}  // namespace

bool QualitySettings::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // Replaces the messages of an earlier load; the presets in use stay.
    S().errors = {path + ": cannot read the file"};
    Log::Warning(S().errors.front());
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return LoadText(text, path);
}

bool QualitySettings::LoadText(std::string_view text, const std::string& source) {
  State& s = S();
  s.errors.clear();
  // No callback, no exceptions, comments allowed: a syntax error comes back as a discarded value,
  // which the next test catches.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false, true);
  if (root.is_discarded() || !root.is_object() || !root.contains("levels") || !root["levels"].is_array()) {
    s.errors.push_back(source + ": not a JSON object with a \"levels\" array");
    Log::Warning(s.errors.back());
    return false;
  }
  std::array<bool, kLevels> given{};
  // Starts from default presets, not from those in use, so a key the file no longer gives returns
  // to its default.
  std::array<QualityPreset, kLevels> read{};
  for (const Json& entry : root["levels"]) {
    PresetReader reader(source, s.errors);
    if (!entry.is_object() || !entry.contains("level") || !entry["level"].is_number_integer() ||
        entry["level"].get<int>() < 0 || entry["level"].get<int>() >= kLevels) {
      reader.Fail("level", "every preset needs a level from 0 to 8");
      continue;
    }
    const int level = entry["level"].get<int>();
    PresetReader(source + " level " + std::to_string(level), s.errors).Read(entry, read[static_cast<size_t>(level)]);
    // Set even when some keys were bad, so the level counts as given with whatever was good. A
    // second entry for the same level is read over the first.
    given[static_cast<size_t>(level)] = true;
  }
  if (root.contains("sameAs")) {
    // Keys come in sorted order, so an alias can build on another alias only if that one's key is
    // lower. With level 0 listed, {"1": 0, "2": 1} gives both levels preset 0. An alias also
    // replaces a preset listed for its own level.
    for (const auto& [key, value] : root["sameAs"].items()) {
      const int level = std::atoi(key.c_str());
      if (level < 0 || level >= kLevels || !value.is_number_integer() || value.get<int>() < 0 ||
          value.get<int>() >= kLevels || !given[static_cast<size_t>(value.get<int>())]) {
        s.errors.push_back(source + " sameAs \"" + key + "\": a level from 0 to 8 naming a preset of the file");
        continue;
      }
      read[static_cast<size_t>(level)] = read[static_cast<size_t>(value.get<int>())];
      given[static_cast<size_t>(level)] = true;
    }
  }
  // A level the file leaves out takes the nearest lower one it has (or the
  // lowest it has, below all of them).
  const auto first = std::find(given.begin(), given.end(), true);
  if (first == given.end()) {
    s.errors.push_back(source + ": no presets");
  } else {
    // With only levels 2 and 5 given, last starts at 2: levels 0 to 4 take preset 2, and 5 to 8
    // take preset 5.
    int last = static_cast<int>(first - given.begin());
    for (int l = 0; l < kLevels; ++l) {
      if (given[static_cast<size_t>(l)]) last = l;
      s.presets[static_cast<size_t>(l)] = read[static_cast<size_t>(last)];
    }
  }
  for (const std::string& e : s.errors) Log::Warning(e);
  return s.errors.empty();
}

const std::vector<std::string>& QualitySettings::Errors() { return S().errors; }

void QualitySettings::SetQualityLevel(int level) {
  const int clamped = ClampLevel(level);
  // Compared before the new level is stored, so only a real change is logged.
  if (clamped != S().level) Log::Info("quality level ", clamped, " (", Preset(clamped).name, ")");
  S().level = clamped;
}

int QualitySettings::GetQualityLevel() { return S().level; }

const QualityPreset& QualitySettings::Current() { return Preset(S().level); }

// The clamp makes any int a valid index: -3 gives level 0, 20 gives level 8. The reference is to
// the stored preset, so a later load or SetPreset shows through it.
const QualityPreset& QualitySettings::Preset(int level) { return S().presets[static_cast<size_t>(ClampLevel(level))]; }

void QualitySettings::SetPreset(int level, QualityPreset preset) {
  S().presets[static_cast<size_t>(ClampLevel(level))] = std::move(preset);
}

bool QualitySettings::ShadowsDrawn() { return shadows != ShadowQuality::Disable && Current().shadowResolution > 0; }

float QualitySettings::renderScale() { return S().renderScale; }

void QualitySettings::SetRenderScale(float scale) { S().renderScale = std::clamp(scale, 0.25f, 1.0f); }

void QualitySettings::Reset() {
  State& s = S();
  s.presets.fill(QualityPreset{});
  s.level = 0;
  s.renderScale = 1;
  s.errors.clear();
  // This switch lives outside State, so it has to be put back separately.
  shadows = ShadowQuality::HardOnly;
}

}  // namespace engine
