/*
 * Keeps one buffer of typed text and one flag, shared by the whole program.
 */
#include "engine/ui/TextInput.h"

namespace engine {
namespace {
std::string pending;
bool textWanted = false;
}  // namespace

void TextInput::Push(std::string_view text) { pending.append(text); }

std::string TextInput::Take() {
  std::string out;
  // The swap also empties the buffer, so text is handed out once.
  out.swap(pending);
  return out;
}

void TextInput::Clear() { pending.clear(); }
bool TextInput::wanted() { return textWanted; }
void TextInput::SetWanted(bool on) { textWanted = on; }

}  // namespace engine
