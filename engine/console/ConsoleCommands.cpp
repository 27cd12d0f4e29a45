/*
 * Keeps the console's commands in one list, filled with the built-in ones the first time anything
 * touches it. Registering, finding and listing all go through TheCommandRegistry, so a module's
 * own command arrives after the built-ins and can replace one.
 */
#include "engine/console/ConsoleCommands.h"

#include <algorithm>
#include <memory>

#include "engine/console/Builtins.h"

namespace engine {
namespace {

struct CommandRegistry {
  std::vector<std::unique_ptr<ConsoleCommands::Command>> commands;
  bool builtinsAdded = false;
};

CommandRegistry& TheCommandRegistry() {
  static CommandRegistry registry;
  if (!registry.builtinsAdded) {
    // Set before registering, because Register comes back through this function and would
    // otherwise recurse without end.
    registry.builtinsAdded = true;
    RegisterBuiltinCommands();
    RegisterInputCommands();
  }
  return registry;
}

}  // namespace

void ConsoleCommands::Register(std::string name, std::string usage, std::string help, Handler run) {
  CommandRegistry& registry = TheCommandRegistry();
  auto command = std::make_unique<Command>(Command{name, std::move(usage), std::move(help), std::move(run)});
  for (auto& existing : registry.commands) {
    if (existing->name == name) {
      // Replacing destroys the old Command, so pointers to it from Find or All end here. Adding
      // others leaves them valid.
      existing = std::move(command);
      return;
    }
  }
  registry.commands.push_back(std::move(command));
}

const ConsoleCommands::Command* ConsoleCommands::Find(std::string_view name) {
  for (const auto& c : TheCommandRegistry().commands)
    if (c->name == name) return c.get();
  return nullptr;
}

std::vector<const ConsoleCommands::Command*> ConsoleCommands::All() {
  std::vector<const Command*> out;
  for (const auto& c : TheCommandRegistry().commands) out.push_back(c.get());
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

}  // namespace engine
