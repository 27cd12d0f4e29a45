#pragma once
// Opens a web address in the system browser (the desktop's handler).
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  /// Opens a well-formed http:// or https:// address; anything else is refused
  /// with a log line. Headless runs only log. True when the address was handed on.
  static bool Open(const std::string& url);

  /// An http or https address with a host and only printable ASCII characters.
  static bool IsValid(std::string_view url);

  /// The last address Open accepted (empty if none since ClearLastOpened).
  static std::string LastOpened();
  static void ClearLastOpened();
};

}  // namespace engine
