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
  /// Largest file ReadFile takes unless told otherwise.
  static constexpr size_t kDefaultMaxRead = size_t{64} << 20;
  /// The whole of a regular file of at most `maxBytes`, or nothing. A folder,
  /// a device, a FIFO or a larger file is refused without blocking and
  /// without reading past the cap; `why`, when given, receives the reason.
  static std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = kDefaultMaxRead,
                                             std::string* why = nullptr);

  /// How many set-aside copies of one file are kept; older ones are dropped.
  static constexpr int kKeptAside = 5;
  /// Moves a file (or whatever stands in its place) the game cannot use to
  /// `<path>.corrupt.N`, N one above the newest copy, dropping the oldest
  /// beyond kKeptAside. The new name, or nothing with the reason in `why`.
  static std::optional<std::string> SetAside(const std::string& path, std::string* why);
  /// Copies the file to the next set-aside name the same way, leaving it in place.
  static std::optional<std::string> CopyAside(const std::string& path, std::string* why);
};

}  // namespace engine
