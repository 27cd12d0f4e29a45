#pragma once
// The desktop's input source: turns SDL events into what Input is fed. Keys
// by their place on the keyboard (WASD stays WASD on any layout), mouse
// buttons and movement, a left-button drag on the right two thirds of the
// window as a touch (the look area), real touches, game controller sticks
// and buttons, the accelerometer where the machine has one, and typed text.
// Window positions (top-left origin) become pixels from the bottom-left.
// While the game holds the pointer (Input::CursorLocked) the mouse only
// moves "Mouse X" and "Mouse Y" and presses its buttons as keys.
//
// Handle() needs no window or SDL_Init, so tests feed it events they build.
#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class SdlInput {
 public:
  /// The finger id of the mouse's look-area drag.
  static constexpr int kMouseFingerId = kMouseTouchId;

  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Opens the game controllers plugged in and the first accelerometer
  /// (starting SDL's controller and sensor parts); controllers plugged in
  /// later open through their events.
  void OpenDevices();
  void CloseDevices();
  bool HasAccelerometer() const { return accelerometer_ != nullptr; }
  /// Without an accelerometer, the bound axes "Tilt X" and "Tilt Y" (keys in the
  /// bindings file) tilt a phone lying face up; call once a frame after the events.
  void FeedTiltFromKeys();

  /// The window's size in pixels; the y flip and the look area use it.
  /// Window resize events update it too.
  void SetWindowSize(int width, int height);
  /// Feeds Input with one event; events of no interest are ignored.
  void Handle(const SDL_Event& event);
  /// Text typed since the last call (UTF-8 pieces, oldest first).
  std::vector<std::string> TakeText();
  /// Lets go of every key, button, touch and drag held (the window lost the
  /// focus, or something else takes the keys for a while).
  void ReleaseAll();

  /// A controller stick or trigger drives these virtual axes (SDL's y axes
  /// point down: `invert` makes up positive). Replaces the axis' mapping.
  void MapControllerAxis(SDL_GameControllerAxis axis, std::vector<std::string> virtualAxes,
                         bool invert);
  /// A controller button presses this key (key bindings then take it on).
  void MapControllerButton(SDL_GameControllerButton button, std::optional<Key> key);
  /// A trigger pulled past half way presses this key.
  void MapControllerTrigger(SDL_GameControllerAxis trigger, std::optional<Key> key);

  /// The engine key at a keyboard place, if it has one.
  static std::optional<Key> KeyFromScancode(SDL_Scancode scancode);
  /// An accelerometer reading (m/s², SDL's axes) in units of gravity on the
  /// engine's axes, where a device lying face up reads (0, 0, -1).
  static Vec3 AccelerationFromSensor(const float values[3]);

 private:
  struct AxisMapping {
    std::vector<std::string> names;
    bool invert = false;
  };

  std::optional<Key> ButtonKey(SDL_GameControllerButton button) const;
  Vec2 FromWindow(float x, float y) const;
  void HandleMouse(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);
  void HandleControllerAxis(const SDL_ControllerAxisEvent& event);
  void HandleWindow(const SDL_WindowEvent& event);
  void PressKey(Key key, bool down);
  int FingerId(SDL_FingerID finger);

  int width_ = 1280;
  int height_ = 720;
  bool mouseDragging_ = false;
  std::map<SDL_FingerID, int> fingers_;
  std::array<bool, kKeyCount> held_{};
  std::array<AxisMapping, SDL_CONTROLLER_AXIS_MAX> axes_;
  std::array<std::optional<Key>, SDL_CONTROLLER_BUTTON_MAX> buttons_;
  std::array<std::optional<Key>, SDL_CONTROLLER_AXIS_MAX> triggers_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  SDL_Sensor* accelerometer_ = nullptr;
  SDL_SensorID accelerometerId_ = -1;
  Uint32 devicesOpened_ = 0;  // SDL subsystems started by OpenDevices
  std::vector<std::string> text_;
};

}  // namespace engine
