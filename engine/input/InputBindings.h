#pragma once
// Key bindings of the desktop: which keys drive which virtual axes and
// buttons, read from a content file such as
//   {"axes": {"Horizontal": {"positive": ["d", "right"], "negative": ["a", "left"]}},
//    "buttons": {"Jump": ["space"]}}
// Installed with Input::SetBindings, they are applied in every frame.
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
  std::vector<std::string> errors_;
};

}  // namespace engine
