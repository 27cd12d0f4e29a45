#pragma once
// Picture-sharing stand-in: on the desktop, sharing copies the picture into
// DataDir()/shared/ and opens the copy with the desktop's handler.
#include <optional>
#include <string>

namespace engine {

class ShareBridge {
 public:
  /// Copies the picture (a numbered name if one with its name is there already)
  /// and, unless headless, opens the copy. The copy's path, or nothing (logged)
  /// when the picture could not be copied.
  static std::optional<std::string> ShareImage(const std::string& picturePath);

  /// The folder shared pictures are copied to.
  static std::string SharedDir();
};

}  // namespace engine
