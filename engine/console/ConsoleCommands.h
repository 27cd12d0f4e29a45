#pragma once
// The console's commands by name. The engine registers its own; modules and
// the game add theirs or replace one (the game's "tp", the renderer's
// "screenshot") with Register.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/CommandLine.h"

namespace engine {

class Console;

class ConsoleCommands {
 public:
  /// Runs a command; `args` are the words after the command's name. It
  /// reports through the console (Print, Fail) and may make it wait.
  using Handler = std::function<void(Console& console, const std::vector<Token>& args)>;

  struct Command {
    std::string name;
    std::string usage;  // "get TARGET.field"
    std::string help;   // one short sentence
    Handler run;
  };

  /// Adds a command, replacing one of the same name.
  static void Register(std::string name, std::string usage, std::string help, Handler run);
  static const Command* Find(std::string_view name);
  /// Every command, sorted by name.
  static std::vector<const Command*> All();
};

}  // namespace engine
