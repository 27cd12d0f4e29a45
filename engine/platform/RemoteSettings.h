#pragma once
// Remote-settings stand-in: answers from DataDir()/remote-settings.json, a
// JSON object read once, as if it were the last successful fetch. Without
// that file it answers from the server file the game ships (SetServerFile),
// as a first fetch would. Missing files, missing key or a value of another
// type: the caller's default.
#include <string>

namespace engine {

class RemoteSettings {
 public:
  /// String values only.
  static std::string GetString(const std::string& key, const std::string& fallback);
  /// Integral numbers only.
  static int GetInt(const std::string& key, int fallback);
  /// Any number.
  static float GetFloat(const std::string& key, float fallback);
  /// true/false, or the numbers 1/0.
  static bool GetBool(const std::string& key, bool fallback);

  /// Reads the file again (from the current data folder).
  static void Reload();
  /// The shipped answers of the server ("" for none), read when the data
  /// folder holds no earlier fetch; takes effect at the next Reload.
  static void SetServerFile(std::string path);
  /// The file the settings come from.
  static std::string FilePath();
};

}  // namespace engine
