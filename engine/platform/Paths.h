#pragma once
// Where the game keeps its files: the persistent data folder (saves, pictures,
// analytics) and the config folder (preferences), plus safe whole-file I/O.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths {
 public:
  /// Uses this data folder instead of the XDG one (empty: back to XDG).
  static void SetDataDir(const std::string& dir);
  /// Uses this config folder instead of the XDG one (empty: back to XDG).
  static void SetConfigDir(const std::string& dir);

  /// The persistent data folder, created on first use:
  /// $XDG_DATA_HOME/sandtown or ~/.local/share/sandtown.
  static std::string DataDir();
  /// The config folder, created on first use:
  /// $XDG_CONFIG_HOME/sandtown or ~/.config/sandtown.
  static std::string ConfigDir();

  /// Replaces the file with these bytes so that a crash leaves either the old
  /// or the new content, never a mix. Logs and returns false on failure.
  static bool WriteFileAtomically(const std::string& path, std::string_view bytes);
  /// Deletes the temporary copies that writes of this file cut short by a
  /// kill left beside it (each kill mid-write would leave one more).
  static void RemoveLeftoverTemporaries(const std::string& path);
  /// Renames `from` over `to` durably (the folder is synced). Logs and
  /// returns false on failure.
  static bool MoveFile(const std::string& from, const std::string& to);
  /// The whole file, or nothing when it cannot be read.
  static std::optional<std::string> ReadFile(const std::string& path);
};

}  // namespace engine
