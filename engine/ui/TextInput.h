#pragma once
// Typed text for the input field being edited. The window (or the console)
// pushes what the keyboard types, as UTF-8; the UI event system hands it to
// the field once per frame and drops it when no field is being edited.
// Control characters in the stream: "\b" deletes the last character, "\n"
// or "\r" finishes editing, "\x1b" abandons it.
#include <string>
#include <string_view>

namespace engine {

class TextInput {
 public:
  static void Push(std::string_view text);
  /// Everything pushed since the last call.
  static std::string Take();
  static void Clear();
  /// True while a field is being edited: the window should deliver text
  /// input (and a phone would show its keyboard).
  static bool wanted();
  static void SetWanted(bool on);
};

}  // namespace engine
