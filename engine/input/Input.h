#pragma once
// What the game reads of the player's input in the current frame: the named
// virtual axes and buttons of the on-screen joystick kit, keys, touches, the
// mouse and the device accelerometer.
//
// Input sources (the scripted console input, the desktop window, the on-screen
// controls) only feed events; BeginFrame turns what was fed since the previous
// frame into the state every game component reads during the frame. So all
// readers of one frame agree, and an edge (down or up) lasts exactly one
// frame. Main thread only. Screen positions are pixels from the bottom-left,
// y up: a window source flips its top-left coordinates before feeding them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputBindings;

class Input {
 public:
  // --- Virtual axes and buttons (case-sensitive names) ---

  /// Makes an axis known; its value starts at 0. Registering twice is harmless.
  static void RegisterAxis(const std::string& name);
  static void RegisterButton(const std::string& name);
  static bool IsAxisRegistered(const std::string& name);
  static bool IsButtonRegistered(const std::string& name);
  /// Registers the joystick kit's axes "Horizontal", "Vertical",
  /// "Horizontal2", "Vertical2", "Horizontal3", "Vertical3" and button "Jump".
  static void RegisterJoystickKit();

  /// The axis value in [-1, 1]. "Mouse X" and "Mouse Y" are always there and
  /// give the mouse movement of this frame in pixels. Unknown names read 0
  /// and are logged once.
  static float GetAxis(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);

  /// Feeds an axis value, clamped to [-1, 1]; it holds until set again.
  static void SetAxis(const std::string& name, float value);
  static void SetButton(const std::string& name, bool down);

  // --- Keys (mouse buttons are keys too: Key::Mouse0...) ---

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  /// By name ("space", "F11"); unknown names read false and are logged once.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  /// Some key or mouse button went down this frame.
  static bool AnyKeyDown();

  static void SetKey(Key key, bool down);
  /// Presses the key in the next frame and releases it in the frame after.
  static void TapKey(Key key);

  // --- Touches (pixels, origin at the bottom-left, y up) ---

  static int TouchCount();
  /// The i-th touch, oldest first; out of range gives a touch with fingerId -1.
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& Touches();

  static void TouchDown(int fingerId, float x, float y);
  static void TouchMove(int fingerId, float x, float y);
  static void TouchUp(int fingerId, float x, float y);
  /// The system took the finger away (the touch ends as Canceled).
  static void TouchCancel(int fingerId);

  // --- Mouse (pixels, origin at the bottom-left, y up) ---

  static Vec2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static void SetMousePosition(Vec2 position);
  /// Adds movement (pixels, y up) to what "Mouse X" and "Mouse Y" report next frame.
  static void AddMouseDelta(Vec2 delta);
  static void SetMouseButton(int button, bool down);
  /// Wheel steps this frame: positive away from the user (up), negative toward.
  static float MouseScroll();
  static void AddMouseScroll(float steps);

  /// The pointer is held by the game (mouse look): the window hides it and
  /// reports only its movement, and the UI takes no clicks from it.
  static bool CursorLocked();
  static void SetCursorLocked(bool locked);

  // --- Accelerometer ---

  /// In units of gravity on the device's axes (x right, y up the screen,
  /// z out of the screen). A phone lying face up reads (0, 0, -1).
  static Vec3 Acceleration();
  static void SetAcceleration(Vec3 acceleration);

  // --- Frames ---

  /// Called by the frame loop at the start of each frame, before any game
  /// code: makes the events fed since the previous call this frame's state.
  /// Keys come first, then the installed bindings feed the virtual controls,
  /// then axes and buttons take their values.
  static void BeginFrame(float deltaTime);
  /// Forgets all state, fed events and registrations. The installed bindings
  /// stay (they belong to the input source) and register their names again.
  static void Reset();
  /// Installs the key bindings applied in every BeginFrame (null: none) and
  /// registers the axes and buttons they name.
  static void SetBindings(std::shared_ptr<const InputBindings> bindings);
  /// The installed bindings (null: none).
  static std::shared_ptr<const InputBindings> Bindings();
};

}  // namespace engine
