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
};

}  // namespace engine
