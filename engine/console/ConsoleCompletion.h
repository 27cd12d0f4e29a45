#pragma once
// Completion of a console line's last word, as the in-game console's Tab key
// offers it: a command name first; then targets (the engine's named targets
// and every registered class); after a dot, the fields and methods of what the
// path before it names ("Bank.My" offers "Bank.MyMoney").
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Completion {
  /// The line with its last word completed as far as every candidate agrees.
  std::string line;
  /// Every word that fits, sorted; one means the word is complete.
  std::vector<std::string> candidates;
};

Completion CompleteLine(std::string_view line);

}  // namespace engine
