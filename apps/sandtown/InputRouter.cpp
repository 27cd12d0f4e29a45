#include "apps/sandtown/InputRouter.h"

#include <optional>

#include "engine/console/ConsoleSession.h"
#include "engine/render/DebugView.h"
#include "engine/ui/TextInput.h"

namespace sandtown {
namespace {

std::optional<engine::ConsoleSession::EditKey> ConsoleKey(SDL_Scancode scancode) {
  using Edit = engine::ConsoleSession::EditKey;
  switch (scancode) {
    case SDL_SCANCODE_BACKSPACE: return Edit::Backspace;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Edit::Submit;
    case SDL_SCANCODE_UP: return Edit::HistoryUp;
    case SDL_SCANCODE_DOWN: return Edit::HistoryDown;
    case SDL_SCANCODE_TAB: return Edit::Complete;
    case SDL_SCANCODE_PAGEUP: return Edit::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Edit::PageDown;
    case SDL_SCANCODE_ESCAPE: return Edit::Close;
    default: return std::nullopt;
  }
}

bool IsWindowFocusEvent(const SDL_Event& event) {
  return event.type == SDL_WINDOWEVENT &&
         (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          event.window.event == SDL_WINDOWEVENT_RESIZED);
}

}  // namespace

bool InputRouter::IsInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
    case SDL_CONTROLLERAXISMOTION: case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED: case SDL_CONTROLLERDEVICEREMOVED: case SDL_SENSORUPDATE:
      return true;
    default:
      // What the window's focus and size do to the input (keys let go, the look area moved).
      return IsWindowFocusEvent(event);
  }
}

bool InputRouter::consoleOpen() const { return console_ && console_->open(); }

void InputRouter::Handle(const SDL_Event& event) {
  if (!IsInputEvent(event)) return;
  if (observer_) observer_(event);
  if (HandleConsole(event)) return;
  // While a text field is edited the keys type: W walks no one and Q switches
  // no weapon. Releases still pass (nothing stays held), and Return, which
  // the cheat app's field also reads as its enter key.
  const bool typed = event.type == SDL_KEYDOWN && engine::TextInput::wanted() &&
                     event.key.keysym.scancode != SDL_SCANCODE_RETURN &&
                     event.key.keysym.scancode != SDL_SCANCODE_KP_ENTER;
  if (!typed) input_.Handle(event);
  if (event.type == SDL_KEYDOWN) HandleEditingKey(event.key);
  for (const std::string& text : input_.TakeText()) engine::TextInput::Push(text);
  input_.FeedTiltFromKeys();
}

// While it is open the console takes every key, text, pointer and controller
// event, so typing never walks or fires; opening it lets go of what the game
// held, so nothing stays pressed.
bool InputRouter::HandleConsole(const SDL_Event& event) {
  if (!console_) return false;
  const bool toggle = event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                      event.key.keysym.scancode == SDL_SCANCODE_GRAVE;
  if (toggle) {
    console_->Toggle();
    if (console_->open()) input_.ReleaseAll();
    return true;
  }
  if (!console_->open() || IsWindowFocusEvent(event)) return false;
  if (event.type == SDL_TEXTINPUT) console_->Type(event.text.text);
  if (event.type == SDL_KEYDOWN)
    if (auto edit = ConsoleKey(event.key.keysym.scancode)) console_->Press(*edit);
  return true;
}

void InputRouter::HandleEditingKey(const SDL_KeyboardEvent& key) {
  if (key.repeat == 0 && key.keysym.scancode == SDL_SCANCODE_F3) engine::DebugView::Toggle();
  if (!engine::TextInput::wanted()) return;
  // Editing keys reach the field being edited as control characters.
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_BACKSPACE: engine::TextInput::Push("\b"); break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: engine::TextInput::Push("\n"); break;
    case SDL_SCANCODE_ESCAPE: engine::TextInput::Push("\x1b"); break;
    default: break;
  }
}

}  // namespace sandtown
