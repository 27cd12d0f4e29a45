/*
 * Shows and edits the bindings of one action by working on the engine's shared bindings object.
 * Key and button edits pass through `Change`, which copies that object, alters and saves the copy,
 * then installs it; `ResetControls` instead builds a fresh one from the game's file. The
 * controller button is tied to the action only through its first key, which `ActionKey` looks up,
 * and `Refresh` redraws the labels after an edit.
 */
#include "game/ui/ControlsPage.h"

#include <array>
#include <cctype>
#include <filesystem>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(ControlsPage) {
  using Self = ControlsPage;
  type.Field("action", &Self::action)
      .Field("keyText", &Self::keyText)
      .Field("gamepadText", &Self::gamepadText)
      .Field("listening", &Self::listening)
      .Method("ListenForKey", &Self::ListenForKey)
      .Method("NextGamepadButton", &Self::NextGamepadButton)
      .Method("ResetControls", &Self::ResetControls)
      .Method("Refresh", &Self::Refresh);
}

namespace {

constexpr std::array<const char*, 4> kFaceButtons = {"a", "b", "x", "y"};
// The desktop presses space for controller button a unless the bindings say otherwise.
constexpr const char* kDefaultJumpButton = "a";

std::string Upper(std::string text) {
  // `toupper` is undefined for most negative values, so each char goes through unsigned char
  // first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void ControlsPage::OnStart() { Refresh(); }

void ControlsPage::OnFrame() {
  if (!listening) return;
  // Tested before the scan below, so Escape cancels the wait and is not bound by it.
  if (engine::Input::GetKeyDown(engine::Key::Escape)) {
    listening = false;
    Refresh();
    return;
  }
  // The first key that went down this frame; mouse buttons are the page's own clicks.
  for (int k = 0; k < engine::kKeyCount; ++k) {
    const auto key = static_cast<engine::Key>(k);
    // Relies on the keyboard keys coming before `Mouse0` in the enum.
    if (key >= engine::Key::Mouse0) break;
    if (engine::Input::GetKeyDown(key)) {
      BindKey(key);
      return;
    }
  }
}

void ControlsPage::ListenForKey() {
  listening = true;
  if (keyText) keyText->text = "请按一个键…";
}

std::optional<engine::Key> ControlsPage::ActionKey() const {
  if (auto bindings = engine::Input::Bindings())
    for (const auto& b : bindings->Buttons())
      if (b.name == action && !b.keys.empty()) return b.keys.front();
  return std::nullopt;
}

bool ControlsPage::Change(const std::function<bool(engine::InputBindings&)>& change) {
  auto current = engine::Input::Bindings();
  // The bindings in use stay untouched until the copy is complete, so a refused change leaves no
  // trace.
  auto copy = current ? std::make_shared<engine::InputBindings>(*current) : std::make_shared<engine::InputBindings>();
  if (!change(*copy)) return false;
  if (!copy->SavePlayerFile()) {
    engine::Log::Warning("the controls could not be saved to ", engine::InputBindings::PlayerFile(),
                         ": they apply until the game closes");
  }
  engine::Input::SetBindings(copy);
  return true;
}

bool ControlsPage::BindKey(engine::Key key) {
  // Cleared before `Refresh`, which leaves the key label alone while the page is listening.
  listening = false;
  const bool done = Change([&](engine::InputBindings& b) { return b.RebindButton(action, {key}); });
  if (!done) engine::Log::Warning("the controls page's action ", action, " is not a bound button");
  Refresh();
  return done;
}

std::string ControlsPage::GamepadButton() const {
  auto bindings = engine::Input::Bindings();
  const auto key = ActionKey();
  if (bindings && key)
    for (const auto& g : bindings->Gamepad())
      if (g.key == *key) return g.button;
  return kDefaultJumpButton;
}

void ControlsPage::NextGamepadButton() {
  const auto key = ActionKey();
  if (!key) return;
  const std::string current = GamepadButton();
  size_t next = 0;
  // Steps around the ring: "b" at 1 gives 2, "x", and "y" at 3 gives 4 % 4 = 0, "a". A button
  // outside the four leaves `next` at 0, so "a" follows it too.
  for (size_t i = 0; i < kFaceButtons.size(); ++i)
    if (current == kFaceButtons[i]) next = (i + 1) % kFaceButtons.size();
  Change([&](engine::InputBindings& b) {
    b.UnbindGamepadKey(*key);  // one face button presses the action's key
    return b.BindGamepadButton(kFaceButtons[next], *key);
  });
  Refresh();
}

void ControlsPage::ResetControls() {
  listening = false;
  std::error_code error;
  // This overload reports failure through `error` instead of throwing, so a file that cannot be
  // removed does not stop the reset.
  std::filesystem::remove(engine::InputBindings::PlayerFile(), error);
  auto bindings = std::make_shared<engine::InputBindings>();
  // If the path does not resolve, the bindings are installed just as constructed.
  if (auto path = engine::ContentRoot::Resolve("input/bindings.json")) bindings->LoadFile(*path);
  engine::Input::SetBindings(bindings);
  Refresh();
}

void ControlsPage::Refresh() {
  const auto key = ActionKey();
  if (keyText && !listening) keyText->text = key ? Upper(std::string(engine::KeyName(*key))) : "—";
  if (gamepadText) gamepadText->text = Upper(GamepadButton());
}

}  // namespace game
