#pragma once
// The settings' controls page: the key and the controller button of one
// action (a bound button of the key bindings, "Jump" unless content names
// another). A press on the key's button waits for the next key and binds
// it (Escape cancels); a press on the controller's button moves the action
// to the next of the face buttons. Every change goes to the player's own
// bindings file in the config folder at once and applies at once; the
// reset button goes back to the game's bindings.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Key.h"

namespace engine {
class InputBindings;
class Text;
}  // namespace engine

namespace game {

class ControlsPage : public engine::Behaviour {
  ENGINE_CLASS(ControlsPage, engine::Behaviour)

 public:
  /// The bound button this page remaps.
  std::string action = "Jump";
  engine::Ref<engine::Text> keyText, gamepadText;
  /// True while the page waits for a key.
  bool listening = false;

  void ListenForKey();
  /// Binds `key` to the action (what the key wait does with the key pressed).
  bool BindKey(engine::Key key);
  /// The action's controller button goes to the next of a, b, x, y.
  void NextGamepadButton();
  /// Back to the game's own bindings (the player's file goes).
  void ResetControls();
  /// Refreshes the two labels from the bindings in use.
  void Refresh();

  /// The controller button that presses the action's key: a binding of the
  /// player's, else the desktop's own choice for the jump key ("a").
  std::string GamepadButton() const;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  /// A copy of the bindings in use, changed by `change`, saved and installed.
  bool Change(const std::function<bool(engine::InputBindings&)>& change);
  std::optional<engine::Key> ActionKey() const;
};

}  // namespace game
