#pragma once
// The console's own commands and targets, added to their registries on first use.
namespace engine {

void RegisterBuiltinTargets();
void RegisterBuiltinCommands();
void RegisterInputCommands();

}  // namespace engine
