#pragma once
// Reading the stored preferences' file. The preferences are a flat map of
// keys to numbers and strings; the reader takes nothing else, so no hand-made
// or damaged file (a device, a huge or deeply nested one) can cost more than
// a small file's worth of time and memory.
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace engine {

struct PrefsFile {
  /// More than this is no preferences file of ours.
  static constexpr size_t kMaxBytes = size_t{1} << 20;

  nlohmann::json values = nlohmann::json::object();  // the keys that were taken
  std::string unusable;                 // why the whole file was refused; empty when it was read
  std::vector<std::string> refusedKeys;  // keys whose value is neither a number nor a string

  /// Reads the file: a missing one is empty and fine.
  static PrefsFile Read(const std::string& path);
  /// Reads preferences from text.
  static PrefsFile Parse(const std::string& text);
};

}  // namespace engine
