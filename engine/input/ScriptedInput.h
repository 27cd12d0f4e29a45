#pragma once
// The console's input commands, so that scripts, tests and the in-game
// console press keys and buttons, move axes and fingers and tilt the device:
//   key NAME [down|up]           tap a key (or hold / release it)
//   button NAME down|up          a virtual button
//   axis NAME VALUE              a virtual axis, clamped to [-1, 1]
//   touch ID down|move|up X Y    a finger, pixels from the bottom-left
//   touch ID cancel
//   accel X Y Z                  the accelerometer reading, in g
// Each takes effect in the next frame, like any other input event.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScriptedInput {
 public:
  /// Whether this is the first word of one of the commands above.
  static bool Handles(std::string_view command);
  /// Applies one command given as words, the command first. On a mistake it
  /// feeds nothing, sets error to a message for the user and returns false.
  static bool Apply(const std::vector<std::string>& words, std::string& error);
  /// One usage line per command, for the console's help.
  static const std::vector<std::string>& Usage();
};

}  // namespace engine
