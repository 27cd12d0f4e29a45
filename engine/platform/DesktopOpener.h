#pragma once
// Hands a web address or a file to the desktop's handler (xdg-open). The one
// place the stand-ins start another program; nothing goes through a shell.
#include <functional>
#include <string>

namespace engine {

class DesktopOpener {
 public:
  using Hook = std::function<bool(const std::string& target)>;

  /// Headless runs never start the desktop's handler; callers only log.
  static void SetHeadless(bool headless);
  static bool IsHeadless();

  /// Starts `xdg-open target` detached (target is one argument, no shell).
  /// False, with a log line, when the program could not be started.
  static bool Open(const std::string& target);

  /// Tests: called by Open instead of starting a program (empty: start it).
  static void SetHook(Hook hook);
};

}  // namespace engine
