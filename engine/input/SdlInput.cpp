/*
 * Handle sorts each SDL event by type and passes it to a helper, which converts its values and
 * feeds them to Input's static functions. The constructor fills the controller tables with default
 * mappings, and the handlers look them up whenever a stick, trigger or button moves. Keys and
 * mouse buttons that are down are recorded in held_, and running touches in fingers_ and
 * mouseDragging_, so that ReleaseAll can end them when the window loses focus. OpenDevices sends
 * the controllers already plugged in through Handle as well, so there is one path for opening
 * them. Typed text does not go to Input but waits in text_ until TakeText.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

namespace engine {
namespace {

// A fraction of full deflection: a stick at rest rarely reads exactly zero, and without this the
// axes would drift.
constexpr float kStickDeadZone = 0.2f;

// Maps a raw reading to [-1, 1] with the dead zone cut out. For example, 16384 is about 0.5, which
// becomes (0.5 - 0.2) / 0.8 = 0.375, and full deflection still gives 1.
float StickValue(Sint16 raw) {
  // The clamp is for -32768, which divided by 32767 falls just below -1.
  float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(value) < kStickDeadZone) return 0.0f;
  // Rescaled so that just past the dead zone is a small value, not a jump.
  return std::copysign((std::fabs(value) - kStickDeadZone) / (1.0f - kStickDeadZone), value);
}

// SDL numbers the middle button before the right one, while here right is 1 and middle is 2, so
// the index can't be had by subtraction.
std::optional<int> MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return std::nullopt;
  }
}

// Works only while the Key values run without gaps in the same order as the scancodes: A to Z,
// Alpha1 to Alpha9 and F1 to F12. KeyFromScancode depends on this.
Key Offset(Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); }

}  // namespace

SdlInput::SdlInput() {
  // Both names receive the same value from one stick movement.
  MapControllerAxis(SDL_CONTROLLER_AXIS_LEFTX, {"Horizontal", "Horizontal2"}, false);
  MapControllerAxis(SDL_CONTROLLER_AXIS_LEFTY, {"Vertical", "Vertical2"}, true);
  MapControllerAxis(SDL_CONTROLLER_AXIS_RIGHTX, {"Horizontal3", "Camera X"}, false);
  MapControllerAxis(SDL_CONTROLLER_AXIS_RIGHTY, {"Vertical3"}, true);
  // The triggers are the car's pedals as well as the fire and aim keys.
  MapControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, {"Right Trigger"}, false);
  MapControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, {"Left Trigger"}, false);
  // A trigger stands in both tables: HandleControllerAxis presses the key and sets the axis from
  // the same event.
  MapControllerTrigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Key::Mouse0);
  MapControllerTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, Key::Mouse1);
  // These are defaults, since ButtonKey asks the player's bindings first.
  MapControllerButton(SDL_CONTROLLER_BUTTON_A, Key::Space);
  MapControllerButton(SDL_CONTROLLER_BUTTON_B, Key::Escape);
  MapControllerButton(SDL_CONTROLLER_BUTTON_X, Key::E);
  MapControllerButton(SDL_CONTROLLER_BUTTON_Y, Key::F);
  MapControllerButton(SDL_CONTROLLER_BUTTON_START, Key::Return);
  MapControllerButton(SDL_CONTROLLER_BUTTON_BACK, Key::Tab);
  MapControllerButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Q);
  MapControllerButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::R);
  MapControllerButton(SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up);
  MapControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down);
  MapControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left);
  MapControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right);
  MapControllerButton(SDL_CONTROLLER_BUTTON_RIGHTSTICK, Key::P);  // the phone
}

SdlInput::~SdlInput() { CloseDevices(); }

// If SDL can't start the two subsystems, it logs a warning and opens nothing; keyboard, mouse and
// touch events don't depend on it.
void SdlInput::OpenDevices() {
  const Uint32 wanted = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
  if (SDL_InitSubSystem(wanted) != 0) {
    Log::Warning("Game controllers and sensors unavailable: ", SDL_GetError());
    return;
  }
  // Kept so that CloseDevices quits just what was started here, and nothing if the start failed.
  devicesOpened_ = wanted;
  // In an added event `which` is a device index, so the loop counter fits. SDL's own announcement
  // of the same controller later finds it in controllers_ and is skipped.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    SDL_Event added{};
    added.cdevice.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = i;
    Handle(added);
  }
  // A sensor that fails to open leaves the pointer null, so the search goes on to the next one.
  for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    accelerometer_ = SDL_SensorOpen(i);
    // Sensor updates carry the instance id, not the index used for opening.
    accelerometerId_ = accelerometer_ ? SDL_SensorGetInstanceID(accelerometer_) : -1;
  }
  Log::Info("Input: ", controllers_.size(), " game controller(s), ",
            accelerometer_ ? "an accelerometer" : "no accelerometer");
}

// Devices are closed before their subsystems are quit, as the handles belong to those subsystems.
// Everything is reset, so a second call, such as the destructor's after an explicit one, finds
// nothing to do.
void SdlInput::CloseDevices() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  accelerometer_ = nullptr;
  accelerometerId_ = -1;
  if (devicesOpened_) SDL_QuitSubSystem(devicesOpened_);
  devicesOpened_ = 0;
}

// Sizes below 1 are raised to 1, so the y flip never works with a negative last row.
void SdlInput::SetWindowSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

// The swap empties text_, so each piece is handed over once.
std::vector<std::string> SdlInput::TakeText() {
  std::vector<std::string> text;
  text.swap(text_);
  return text;
}

void SdlInput::MapControllerAxis(SDL_GameControllerAxis axis, std::vector<std::string> virtualAxes,
                                 bool invert) {
  // Also turns away SDL_CONTROLLER_AXIS_INVALID, which is -1 and would index far outside the
  // table.
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
  axes_[static_cast<size_t>(axis)] = {std::move(virtualAxes), invert};
}

// Looks for a binding under SDL's name for the button, such as "a", and falls back to the table
// when there are no bindings, no name or no key for it. The button must be in range, as it indexes
// buttons_ unchecked; Handle tests that before the call.
std::optional<Key> SdlInput::ButtonKey(SDL_GameControllerButton button) const {
  // The player's bindings may give a controller button another key.
  if (auto bindings = Input::Bindings())
    if (const char* name = SDL_GameControllerGetStringForButton(button))
      if (auto key = bindings->GamepadKey(name)) return key;
  return buttons_[static_cast<size_t>(button)];
}

// Passing nullopt takes the default key off the button.
void SdlInput::MapControllerButton(SDL_GameControllerButton button, std::optional<Key> key) {
  if (button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX) buttons_[static_cast<size_t>(button)] = key;
}

// Triggers are axes to SDL, so this table is indexed by axis, not by button.
void SdlInput::MapControllerTrigger(SDL_GameControllerAxis trigger, std::optional<Key> key) {
  if (trigger >= 0 && trigger < SDL_CONTROLLER_AXIS_MAX) triggers_[static_cast<size_t>(trigger)] = key;
}

// Flips y by pixel rows: at a height of 720, row 0 becomes 719 and row 719 becomes 0.
Vec2 SdlInput::FromWindow(float x, float y) const {
  return {x, static_cast<float>(height_ - 1) - y};
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The system repeats key-down events while a key is held; only the first counts as a press.
      if (event.key.repeat) break;
      if (auto key = KeyFromScancode(event.key.keysym.scancode)) {
        PressKey(*key, event.type == SDL_KEYDOWN);
      }
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouse(event); break;
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With a flipped direction SDL reports the scroll with opposite sign, so the factor turns it
      // back.
      Input::AddMouseScroll(static_cast<float>(event.wheel.y) *
                            (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event); break;
    case SDL_TEXTINPUT: text_.emplace_back(event.text.text); break;
    case SDL_CONTROLLERAXISMOTION: HandleControllerAxis(event.caxis); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // ButtonKey has no range check of its own.
      if (event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
        if (auto key = ButtonKey(static_cast<SDL_GameControllerButton>(event.cbutton.button))) {
          PressKey(*key, event.type == SDL_CONTROLLERBUTTONDOWN);
        }
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // SDL also announces the controllers found at start: open each once.
      if (controllers_.count(SDL_JoystickGetDeviceInstanceID(event.cdevice.which))) break;
      // Joysticks for which SDL has no controller mapping are left alone.
      if (!SDL_IsGameController(event.cdevice.which)) break;
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // Stored under the instance id, because device indices shift as controllers come and go
        // and the removal event names the instance.
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        Log::Info("Game controller: ", SDL_GameControllerName(pad));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
        SDL_GameControllerClose(found->second);
        controllers_.erase(found);
      }
      break;
    case SDL_SENSORUPDATE:
      if (accelerometer_ && event.sensor.which == accelerometerId_) {
        Input::SetAcceleration(AccelerationFromSensor(event.sensor.data));
      }
      break;
    case SDL_WINDOWEVENT: HandleWindow(event.window); break;
    default: break;
  }
}

// Handles motion and buttons alike; `which` lies at the same place in both SDL structs, so a
// single test covers them. A left-button drag becomes a touch with the id kMouseFingerId, and
// mouseDragging_ makes sure that each down is followed by one up or cancel.
void SdlInput::HandleMouse(const SDL_Event& event) {
  // Touch screens also send mouse events; their fingers come separately.
  if (event.motion.which == SDL_TOUCH_MOUSEID) return;
  if (Input::CursorLocked() && mouseDragging_) {
    mouseDragging_ = false;  // the look drag gives way to the mouse look
    Input::TouchCancel(kMouseFingerId);
  }
  if (event.type == SDL_MOUSEMOTION) {
    // Movement is fed even while the pointer is locked. SDL's y grows downwards, so moving 10
    // pixels down gives -10.
    Input::AddMouseDelta({static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)});
    if (Input::CursorLocked()) return;  // a held pointer has no place on the screen
    const Vec2 position = FromWindow(static_cast<float>(event.motion.x),
                                     static_cast<float>(event.motion.y));
    Input::SetMousePosition(position);
    if (mouseDragging_) Input::TouchMove(kMouseFingerId, position.x, position.y);
    return;
  }
  const SDL_MouseButtonEvent& button = event.button;
  const Vec2 position = FromWindow(static_cast<float>(button.x), static_cast<float>(button.y));
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  if (!Input::CursorLocked()) Input::SetMousePosition(position);
  auto index = MouseButtonIndex(button.button);
  if (!index) return;
  // Recorded here without PressKey, since SetMouseButton does the feeding; the record lets
  // ReleaseAll let go of the button's key.
  if (auto key = MouseButtonKey(*index)) held_[static_cast<size_t>(*key)] = down;
  Input::SetMouseButton(*index, down);
  // Only the left button drags the view, and not while the pointer is locked.
  if (*index != 0 || Input::CursorLocked()) return;
  // The look area: right of the first third, in whole pixels.
  if (down && !mouseDragging_ && button.x > width_ / 3) {
    // At a width of 1280 the look area starts at x = 427: 1280 / 3 is 426 in whole numbers and the
    // comparison is strict.
    mouseDragging_ = true;
    Input::TouchDown(kMouseFingerId, position.x, position.y);
  } else if (!down && mouseDragging_) {
    // Only the press has to be in the look area; a drag that has left it still ends here.
    mouseDragging_ = false;
    Input::TouchUp(kMouseFingerId, position.x, position.y);
  }
}

void SdlInput::HandleFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
  // Fingers come normalised to 0..1 from the top-left.
  const float x = finger.x * static_cast<float>(width_);
  // At a height of 720, a finger a quarter of the way down (0.25) gives y = 540.
  const float y = (1.0f - finger.y) * static_cast<float>(height_);
  const int id = FingerId(finger.fingerId);
  if (event.type == SDL_FINGERDOWN) {
    Input::TouchDown(id, x, y);
  } else if (event.type == SDL_FINGERMOTION) {
    Input::TouchMove(id, x, y);
  } else {
    Input::TouchUp(id, x, y);
    // Frees the small id for the next finger that goes down.
    fingers_.erase(finger.fingerId);
  }
}

// Gives a finger the same small id for as long as it stays in fingers_. With 0 and 1 in use,
// lifting 0 makes the next new finger 0 again.
int SdlInput::FingerId(SDL_FingerID finger) {
  if (auto found = fingers_.find(finger); found != fingers_.end()) return found->second;
  // The smallest id not in use, as phones number their fingers.
  int id = 0;
  for (bool taken = true; taken; ) {
    // The mouse drag's id is reserved. Each candidate is tested against the whole map, because the
    // map is ordered by SDL's ids and not by the small ones.
    taken = id == kMouseFingerId;
    for (const auto& [sdl, used] : fingers_) taken = taken || used == id;
    if (taken) ++id;
  }
  fingers_[finger] = id;
  return id;
}

void SdlInput::HandleControllerAxis(const SDL_ControllerAxisEvent& event) {
  if (event.axis >= SDL_CONTROLLER_AXIS_MAX) return;
  const auto axis = static_cast<size_t>(event.axis);
  if (auto key = triggers_[axis]) {
    // 16384 is half of the 32767 range. A trigger sends many events on its way, so the key is fed
    // only when the state differs from held_.
    const bool pulled = event.value > 16384;
    if (pulled != held_[static_cast<size_t>(*key)]) PressKey(*key, pulled);
  }
  const AxisMapping& mapping = axes_[axis];
  // Triggers read from 0 up, so their axes stay within 0 to 1.
  const float value = StickValue(event.value) * (mapping.invert ? -1.0f : 1.0f);
  for (const std::string& name : mapping.names) {
    Input::RegisterAxis(name);  // harmless when known; the kit may not be set up yet
    Input::SetAxis(name, value);
  }
}

void SdlInput::HandleWindow(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_RESIZED) {
    SetWindowSize(event.data1, event.data2);
  } else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    ReleaseAll();
  }
}

// Keeps held_ in step with what Input was told; a key fed around it would be missed by ReleaseAll.
void SdlInput::PressKey(Key key, bool down) {
  held_[static_cast<size_t>(key)] = down;
  Input::SetKey(key, down);
}

// Keys held while the window loses focus would never see their release.
void SdlInput::ReleaseAll() {
  for (int k = 0; k < kKeyCount; ++k) {
    if (held_[static_cast<size_t>(k)]) PressKey(static_cast<Key>(k), false);
  }
  // Touches are cancelled rather than lifted, as the finger or button did not really come up.
  if (mouseDragging_) Input::TouchCancel(kMouseFingerId);
  mouseDragging_ = false;
  for (const auto& [sdl, id] : fingers_) Input::TouchCancel(id);
  fingers_.clear();
}

std::optional<Key> SdlInput::KeyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return Offset(Key::A, code - SDL_SCANCODE_A);
  // SDL places 0 after 9 while the range here starts at 1, so 0 has its own case in the switch.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return Offset(Key::Alpha1, code - SDL_SCANCODE_1);
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return Offset(Key::F1, code - SDL_SCANCODE_F1);
  switch (code) {
    case SDL_SCANCODE_0: return Key::Alpha0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftControl;
    case SDL_SCANCODE_RCTRL: return Key::RightControl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    default: return std::nullopt;
  }
}

// With "Tilt X" at 1 and "Tilt Y" at 0, the vector (0.6, 0, -1) normalises to about (0.51, 0,
// -0.86). With both at 0 it is (0, 0, -1), a device lying flat. A real accelerometer takes
// precedence, so the two never overwrite each other.
void SdlInput::FeedTiltFromKeys() {
  if (HasAccelerometer() || !Input::IsAxisRegistered("Tilt X")) return;
  // Full tilt is about 30 degrees off flat, enough to steer but never upside down.
  constexpr float kFullTilt = 0.6f;
  Vec3 down(Input::GetAxis("Tilt X") * kFullTilt, Input::GetAxis("Tilt Y") * kFullTilt, -1.0f);
  Input::SetAcceleration(glm::normalize(down));
}

// Lying face up, SDL reads about (0, 0, 9.81), which becomes (0, 0, -1).
Vec3 SdlInput::AccelerationFromSensor(const float values[3]) {
  // SDL measures the push that holds the device up (face up: +z, out of the
  // screen); the engine reads the pull of gravity, the opposite way.
  return -Vec3(values[0], values[1], values[2]) / SDL_STANDARD_GRAVITY;
}

}  // namespace engine
