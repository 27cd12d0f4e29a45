#pragma once
// Where content files come from: the game's content folder, or another one
// named by --content (modders, tests).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ContentRoot {
 public:
  /// The folder content paths are relative to.
  static const std::string& Path();
  static void Set(std::string folder);
  /// Full path of a content file; refuses absolute paths and paths that climb
  /// out of the content folder ("../x"), returning nullopt with a log line.
  static std::optional<std::string> Resolve(std::string_view relative);
  /// The same without the log line: `error` says why a path is refused.
  static std::optional<std::string> Resolve(std::string_view relative, std::string& error);
  /// How log lines name a content file: "content/scenes/town.json".
  static std::string DisplayName(std::string_view relative);
  /// Bumped by every Set, so caches of loaded content know to start afresh.
  static int Generation();
};

}  // namespace engine
