/*
 * Turns console commands, already split into words, into calls on Input. Apply matches the first
 * word against kCommands and passes the whole word list to that entry's function, which checks the
 * word count, the names and the numbers before it feeds Input, so a rejected command changes
 * nothing there. Handles searches the same table, so both agree on what counts as a command. A
 * failure travels back as false, with the message in error.
 */
#include "engine/input/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace engine {
namespace {

using Words = std::vector<std::string>;

// The whole text must be one finite number. std::from_chars takes no leading '+', so one is
// removed first: "+5" gives 5. "1.5x" fails because parsing stops before the end, and "inf" or
// "nan" parse but fail the isfinite test.
std::optional<float> ParseFloat(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The cast drops any fraction, which loses nothing for the whole-number limits printed here: 16
// becomes "16" rather than "16.000000".
std::string Number(float value) { return std::to_string(static_cast<long long>(value)); }

// Accepts only a complete, non-negative int: "1.5" stops at the dot, "-1" parses but is refused,
// and a value too large for int comes back as an error in ec.
std::optional<int> ParseFingerId(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  return value;
}

// The most each command's numbers can mean: a phone's tilt in g, a finger on
// a screen (no screen has more pixels). Axes clamp to their travel, past a
// far bound that keeps the arithmetic finite.
constexpr float kAccelLimit = 16;
constexpr float kTouchLimit = 100000;
constexpr float kAxisLimit = kTouchLimit;

// Parses words[first...] as numbers from -limit to limit into out; names the
// bad word in error.
bool ParseFloats(const Words& words, size_t first, float limit, std::vector<float>& out, std::string& error) {
  // Reads to the last word, so callers check the word count first and can then index out without
  // testing its size. On failure out may already hold the numbers before the bad word.
  for (size_t i = first; i < words.size(); ++i) {
    auto value = ParseFloat(words[i]);
    if (!value || std::abs(*value) > limit) {
      error = words[0] + ": '" + words[i] + "' is not a number from " + Number(-limit) + " to " + Number(limit);
      return false;
    }
    out.push_back(*value);
  }
  return true;
}

// "down" / "up" as a bool; anything else is an error.
std::optional<bool> ParseUpDown(const std::string& word) {
  if (word == "down") return true;
  if (word == "up") return false;
  return std::nullopt;
}

// Always returns false, so a command can set the message and fail in one return statement.
bool Usage(const std::string& usage, std::string& error) {
  error = "usage: " + usage;
  return false;
}

bool KeyCommand(const Words& words, std::string& error) {
  if (words.size() != 2 && words.size() != 3) return Usage("key NAME [down|up]", error);
  auto key = KeyFromName(words[1]);
  if (!key) {
    error = "key: unknown key '" + words[1] + "'";
    return false;
  }
  if (words.size() == 2) {
    Input::TapKey(*key);
    return true;
  }
  // The direction is read before Input is touched, so "key space dwon" presses nothing.
  auto down = ParseUpDown(words[2]);
  if (!down) return Usage("key NAME [down|up]", error);
  Input::SetKey(*key, *down);
  return true;
}

bool ButtonCommand(const Words& words, std::string& error) {
  if (words.size() != 3) return Usage("button NAME down|up", error);
  if (!Input::IsButtonRegistered(words[1])) {
    error = "button: unknown button '" + words[1] + "'";
    return false;
  }
  auto down = ParseUpDown(words[2]);
  if (!down) return Usage("button NAME down|up", error);
  Input::SetButton(words[1], *down);
  return true;
}

bool AxisCommand(const Words& words, std::string& error) {
  if (words.size() != 3) return Usage("axis NAME VALUE", error);
  // The two mouse axes are refused even when registered, with the same message as a name that does
  // not exist.
  if (words[1] == "Mouse X" || words[1] == "Mouse Y" || !Input::IsAxisRegistered(words[1])) {
    error = "axis: unknown axis '" + words[1] + "'";
    return false;
  }
  std::vector<float> value;
  if (!ParseFloats(words, 2, kAxisLimit, value, error)) return false;
  Input::SetAxis(words[1], value[0]);
  return true;
}

bool TouchCommand(const Words& words, std::string& error) {
  const std::string usage = "touch ID down|move|up X Y, or touch ID cancel";
  if (words.size() < 3) return Usage(usage, error);
  auto id = ParseFingerId(words[1]);
  if (!id) {
    error = "touch: '" + words[1] + "' is not a finger id (0 or more)";
    return false;
  }
  const std::string& action = words[2];
  if (action == "cancel") {
    if (words.size() != 3) return Usage(usage, error);
    Input::TouchCancel(*id);
    return true;
  }
  // Settling the action here lets the last else below stand for "up" alone. The count of five then
  // guarantees that at[0] and at[1] exist.
  if (action != "down" && action != "move" && action != "up") return Usage(usage, error);
  if (words.size() != 5) return Usage(usage, error);
  std::vector<float> at;
  if (!ParseFloats(words, 3, kTouchLimit, at, error)) return false;
  if (action == "down") Input::TouchDown(*id, at[0], at[1]);
  else if (action == "move") Input::TouchMove(*id, at[0], at[1]);
  else Input::TouchUp(*id, at[0], at[1]);
  return true;
}

bool AccelCommand(const Words& words, std::string& error) {
  if (words.size() != 4) return Usage("accel X Y Z", error);
  std::vector<float> a;
  if (!ParseFloats(words, 1, kAccelLimit, a, error)) return false;
  Input::SetAcceleration({a[0], a[1], a[2]});
  return true;
}

// run receives the full list with the command's name still at words[0], so arguments start at
// words[1].
struct Command {
  std::string_view name;
  bool (*run)(const Words&, std::string&);
};

// A new command needs an entry here, and a line in ScriptedInput::Usage for the help.
constexpr Command kCommands[] = {
    {"key", KeyCommand},     {"button", ButtonCommand}, {"axis", AxisCommand},
    {"touch", TouchCommand}, {"accel", AccelCommand},
};

}  // namespace

bool ScriptedInput::Handles(std::string_view command) {
  for (const auto& c : kCommands)
    if (c.name == command) return true;
  return false;
}

bool ScriptedInput::Apply(const std::vector<std::string>& words, std::string& error) {
  // Cleared first so that success leaves error empty, even when the caller reuses a string holding
  // an older message.
  error.clear();
  if (words.empty()) {
    error = "no command";
    return false;
  }
  for (const auto& c : kCommands)
    if (c.name == words[0]) return c.run(words, error);
  error = "'" + words[0] + "' is not an input command";
  return false;
}

const std::vector<std::string>& ScriptedInput::Usage() {
  // Built on the first call and kept, so the returned reference stays valid between calls.
  static const std::vector<std::string> lines = {
      "key NAME [down|up]  - tap a key, or hold or release it (space, escape, f11, mouse0...)",
      "button NAME down|up - press or release a virtual button",
      "axis NAME VALUE     - set a virtual axis (-1 to 1)",
      "touch ID down|move|up X Y, touch ID cancel - a finger, pixels from the bottom-left",
      "accel X Y Z         - the device acceleration in g (flat, face up: 0 0 -1)",
  };
  return lines;
}

}  // namespace engine
