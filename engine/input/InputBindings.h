#pragma once
// Key bindings of the desktop: which keys drive which virtual axes and
// buttons, read from a content file such as
//   {"axes": {"Horizontal": {"positive": ["d", "right"], "negative": ["a", "left"]}},
//    "buttons": {"Jump": ["space"]},
//    "gamepad": {"a": "space"}}
// "gamepad" names the key a controller button presses in place of the
// desktop's own choice (buttons a, b, x, y, back, start, leftshoulder,
// rightshoulder, leftstick, rightstick, dpup, dpdown, dpleft, dpright).
// Installed with Input::SetBindings, they are applied in every frame. The
// player's own copy lives in the config folder (PlayerFile): the settings
// write it there, so that a new version of the game does not lose it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace engine {

class InputBindings {
 public:
  struct AxisBinding {
    std::string name;
    std::vector<Key> positive;
    std::vector<Key> negative;
  };
  struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
  };
  struct GamepadBinding {
    std::string button;
    Key key;
  };
  /// The controller buttons a file may name.
  static const std::vector<std::string>& GamepadButtonNames();

  /// Replaces the bindings with those of a file. Every bad entry is logged
  /// with the file and the entry and left out; false when the file could not
  /// be read or had a bad entry.
  bool LoadFile(const std::string& path);
  /// The same from text; source names it in the messages.
  bool LoadText(std::string_view text, const std::string& source);
  /// The problems of the last load, one line each.
  const std::vector<std::string>& Errors() const { return errors_; }

  void BindAxis(const std::string& name, std::vector<Key> positive, std::vector<Key> negative);
  void BindButton(const std::string& name, std::vector<Key> keys);
  const std::vector<AxisBinding>& Axes() const { return axes_; }
  const std::vector<ButtonBinding>& Buttons() const { return buttons_; }
  const std::vector<GamepadBinding>& Gamepad() const { return gamepad_; }
  /// The key a controller button presses by these bindings, if they name one.
  std::optional<Key> GamepadKey(std::string_view button) const;
  /// Replaces the keys of a bound button, or one side of a bound axis
  /// (`positive` picks it); false when nothing of that name is bound.
  bool RebindButton(const std::string& name, std::vector<Key> keys);
  bool RebindAxis(const std::string& name, bool positive, std::vector<Key> keys);
  /// Makes a controller button press `key`; false for an unknown button.
  bool BindGamepadButton(const std::string& button, Key key);
  /// No controller button presses `key` by these bindings any more.
  void UnbindGamepadKey(Key key);

  /// The bindings as a file would hold them.
  std::string ToText() const;
  /// Writes them to the player's own file (atomically); false, logged, when it cannot.
  bool SavePlayerFile() const;
  /// The player's own copy: bindings.json in the config folder.
  static std::string PlayerFile();

  /// Registers every bound axis and button with Input.
  void RegisterNames() const;
  /// Feeds Input the value of every axis and button one of whose keys went
  /// down or up this frame: an axis is +1 while a positive key is held, -1
  /// for a negative key, 0 for both or neither; a button is held while any of
  /// its keys is. Controls whose keys did not change are left alone, so the
  /// on-screen controls and the console can feed them too.
  void Apply() const;

 private:
  class Reader;

  std::vector<AxisBinding> axes_;
  std::vector<ButtonBinding> buttons_;
  std::vector<GamepadBinding> gamepad_;
  std::vector<std::string> errors_;
};

}  // namespace engine
