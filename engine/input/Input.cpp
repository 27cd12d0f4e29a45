/*
 * Holds the input of the whole program in one shared state and gives game code a view that stays
 * steady within a frame. Set, Add and Touch calls store raw input as it arrives, and BeginFrame
 * turns it into the values that the Get calls read. Axes and buttons are found by name and must be
 * registered first, either directly or through the bindings; an unknown name is logged once and
 * reads as neutral. Mouse buttons are stored as keys, so both share one path. BeginFrame must run
 * once per frame before game code reads input.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/input/ButtonState.h"
#include "engine/input/InputBindings.h"
#include "engine/input/TouchTracker.h"

namespace engine {
namespace {

constexpr std::string_view kMouseX = "Mouse X";
constexpr std::string_view kMouseY = "Mouse Y";
const Vec3 kFaceUp{0.0f, 0.0f, -1.0f};

// `fed` takes writes at any moment; `value` is what GetAxis returns and changes only when
// BeginFrame copies `fed` into it.
struct AxisState {
  float value = 0.0f;
  float fed = 0.0f;
};

// Members with a `fed` twin are double-buffered: writers touch the twin, readers see the other.
// cursorLocked has no twin and changes at once.
struct InputState {
  std::array<ButtonState, kKeyCount> keys;
  std::unordered_map<std::string, AxisState> axes;
  std::unordered_map<std::string, ButtonState> buttons;
  TouchTracker touches;
  Vec2 mousePosition{0.0f}, fedMousePosition{0.0f};
  Vec2 mouseDelta{0.0f}, fedMouseDelta{0.0f};
  float scroll = 0.0f, fedScroll = 0.0f;
  bool cursorLocked = false;
  Vec3 acceleration = kFaceUp, fedAcceleration = kFaceUp;
  std::unordered_set<std::string> reported;
  std::shared_ptr<const InputBindings> bindings;
};

// Built on first use, so callers need no set-up step and do not depend on the order in which
// globals are initialised.
InputState& State() {
  static InputState state;
  return state;
}

// Logs a problem once per name, so a wrong name read every frame does not
// flood the log.
void ReportOnce(std::string_view what, std::string_view name) {
  // The kind is part of the key, so a name that is unknown both as an axis and as a button is
  // reported once for each. Reset empties the set, after which a name can be reported again.
  std::string key = std::string(what) + ":" + std::string(name);
  if (State().reported.insert(key).second)
    Log::Warning("Input: unknown ", what, " '", name, "'");
}

bool IsMouseAxis(std::string_view name) { return name == kMouseX || name == kMouseY; }

const ButtonState* FindButton(const std::string& name) {
  auto& buttons = State().buttons;
  auto it = buttons.find(name);
  if (it != buttons.end()) return &it->second;
  ReportOnce("button", name);
  return nullptr;
}

const ButtonState& KeyState(Key key) {
  // Stands in for a key outside the table, so callers get a state that is never held, down or up
  // instead of a null to check.
  static const ButtonState none;
  auto index = static_cast<size_t>(key);
  return index < State().keys.size() ? State().keys[index] : none;
}

const ButtonState& KeyState(std::string_view name) {
  static const ButtonState none;
  auto key = KeyFromName(name);
  if (key) return KeyState(*key);
  ReportOnce("key", name);
  return none;
}

// Maps the button to its key and reads that. A number with no key reads as released, without a
// warning.
const ButtonState& MouseState(int button) {
  static const ButtonState none;
  auto key = MouseButtonKey(button);
  return key ? KeyState(*key) : none;
}

}  // namespace

// try_emplace leaves an existing entry alone, so registering a name twice keeps its current value.
void Input::RegisterAxis(const std::string& name) { State().axes.try_emplace(name); }

void Input::RegisterButton(const std::string& name) { State().buttons.try_emplace(name); }

bool Input::IsAxisRegistered(const std::string& name) {
  // The mouse axes count as registered without an entry in the map, because GetAxis answers them
  // from the mouse delta.
  return IsMouseAxis(name) || State().axes.contains(name);
}

bool Input::IsButtonRegistered(const std::string& name) { return State().buttons.contains(name); }

void Input::RegisterJoystickKit() {
  for (const char* axis : {"Horizontal", "Vertical", "Horizontal2", "Vertical2", "Horizontal3",
                           "Vertical3"})
    RegisterAxis(axis);
  RegisterButton("Jump");
}

float Input::GetAxis(const std::string& name) {
  const InputState& state = State();
  // Mouse axes are tested before the map and return the raw movement of the frame, which is not
  // limited to -1..1 like a fed axis.
  if (name == kMouseX) return state.mouseDelta.x;
  if (name == kMouseY) return state.mouseDelta.y;
  auto it = state.axes.find(name);
  if (it != state.axes.end()) return it->second.value;
  ReportOnce("axis", name);
  return 0.0f;
}

bool Input::GetButton(const std::string& name) {
  const ButtonState* button = FindButton(name);
  return button && button->Held();
}

bool Input::GetButtonDown(const std::string& name) {
  const ButtonState* button = FindButton(name);
  return button && button->Down();
}

bool Input::GetButtonUp(const std::string& name) {
  const ButtonState* button = FindButton(name);
  return button && button->Up();
}

void Input::SetAxis(const std::string& name, float value) {
  auto& axes = State().axes;
  auto it = axes.find(name);
  if (it == axes.end()) {
    // A mouse axis gets its own wording here, since its name is valid for reading but is not meant
    // to be set.
    ReportOnce(IsMouseAxis(name) ? "axis to set (the mouse feeds it)" : "axis", name);
    return;
  }
  // A value of 1.7 is stored as 1, while NaN and infinities become 0. The value stays until the
  // next call, so a stick must feed 0 when it is let go.
  it->second.fed = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::SetButton(const std::string& name, bool down) {
  auto& buttons = State().buttons;
  auto it = buttons.find(name);
  if (it == buttons.end()) {
    ReportOnce("button", name);
    return;
  }
  // The change is queued, and BeginFrame takes one per frame, so a quick press and release are
  // both seen.
  it->second.Feed(down);
}

bool Input::GetKey(Key key) { return KeyState(key).Held(); }
bool Input::GetKeyDown(Key key) { return KeyState(key).Down(); }
bool Input::GetKeyUp(Key key) { return KeyState(key).Up(); }
bool Input::GetKey(std::string_view name) { return KeyState(name).Held(); }
bool Input::GetKeyDown(std::string_view name) { return KeyState(name).Down(); }
bool Input::GetKeyUp(std::string_view name) { return KeyState(name).Up(); }

// Mouse buttons count too, as they live in the same table.
bool Input::AnyKeyDown() {
  const auto& keys = State().keys;
  return std::any_of(keys.begin(), keys.end(), [](const ButtonState& k) { return k.Down(); });
}

void Input::SetKey(Key key, bool down) {
  auto index = static_cast<size_t>(key);
  if (index < State().keys.size()) State().keys[index].Feed(down);
}

// On a released key this queues two changes, and BeginFrame takes one at a time: the next frame
// reads down and held, the one after reads up. On a key that is already held the press is ignored
// and only the release is queued.
void Input::TapKey(Key key) {
  SetKey(key, true);
  SetKey(key, false);
}

int Input::TouchCount() { return static_cast<int>(State().touches.Touches().size()); }

const Touch& Input::GetTouch(int index) {
  static const Touch none;
  const auto& touches = State().touches.Touches();
  if (index >= 0 && index < static_cast<int>(touches.size()))
    return touches[static_cast<size_t>(index)];
  // Each bad index is reported once, and the caller gets a default touch.
  ReportOnce("touch index", std::to_string(index));
  return none;
}

const std::vector<Touch>& Input::Touches() { return State().touches.Touches(); }

void Input::TouchDown(int fingerId, float x, float y) {
  State().touches.Feed(fingerId, TouchTracker::EventKind::Down, {x, y});
}

void Input::TouchMove(int fingerId, float x, float y) {
  State().touches.Feed(fingerId, TouchTracker::EventKind::Move, {x, y});
}

void Input::TouchUp(int fingerId, float x, float y) {
  State().touches.Feed(fingerId, TouchTracker::EventKind::Up, {x, y});
}

void Input::TouchCancel(int fingerId) {
  // A cancel carries no position, so an empty one is passed.
  State().touches.Feed(fingerId, TouchTracker::EventKind::Cancel, {});
}

Vec2 Input::MousePosition() { return State().mousePosition; }
bool Input::GetMouseButton(int button) { return MouseState(button).Held(); }
bool Input::GetMouseButtonDown(int button) { return MouseState(button).Down(); }
bool Input::GetMouseButtonUp(int button) { return MouseState(button).Up(); }

void Input::SetMousePosition(Vec2 position) { State().fedMousePosition = position; }

// Movement adds up between frames: feeding 3 and then 4 gives a delta of 7. The position, by
// contrast, is overwritten, and the last one fed counts.
void Input::AddMouseDelta(Vec2 delta) { State().fedMouseDelta += delta; }

void Input::SetMouseButton(int button, bool down) {
  // Goes through SetKey, so clicks are queued like key presses.
  if (auto key = MouseButtonKey(button)) SetKey(*key, down);
}

float Input::MouseScroll() { return State().scroll; }
void Input::AddMouseScroll(float steps) { State().fedScroll += steps; }

bool Input::CursorLocked() { return State().cursorLocked; }
void Input::SetCursorLocked(bool locked) { State().cursorLocked = locked; }

Vec3 Input::Acceleration() { return State().acceleration; }

void Input::SetAcceleration(Vec3 acceleration) { State().fedAcceleration = acceleration; }

// The order matters: keys are latched first, then the bindings read them, and only then do axes
// and buttons take their values. Latching the virtual buttons earlier would delay bound keys by a
// frame.
void Input::BeginFrame(float deltaTime) {
  InputState& state = State();
  // NaN, infinite or negative times become 0 before they reach the touch tracker.
  if (!std::isfinite(deltaTime) || deltaTime < 0.0f) deltaTime = 0.0f;
  for (auto& key : state.keys) key.Latch();
  state.mousePosition = state.fedMousePosition;
  state.mouseDelta = state.fedMouseDelta;
  // Cleared after the copy, so movement counts in one frame only and a still mouse reads 0. Scroll
  // works the same way.
  state.fedMouseDelta = Vec2(0.0f);
  state.scroll = state.fedScroll;
  state.fedScroll = 0.0f;
  state.acceleration = state.fedAcceleration;
  state.touches.BeginFrame(deltaTime);
  // The bindings read this frame's keys and feed the virtual controls, which
  // take their values next, so a key press moves an axis in the same frame.
  if (state.bindings) state.bindings->Apply();
  // `fed` is not cleared, so an axis holds its value until it is set again.
  for (auto& [name, axis] : state.axes) axis.value = axis.fed;
  for (auto& [name, button] : state.buttons) button.Latch();
}

void Input::Reset() {
  // Taken out first because the assignment below replaces the whole state. SetBindings then
  // registers their names again in the empty maps; names registered in other ways are gone and
  // must be added anew.
  auto bindings = std::move(State().bindings);
  State() = InputState();
  SetBindings(std::move(bindings));
}

std::shared_ptr<const InputBindings> Input::Bindings() { return State().bindings; }

void Input::SetBindings(std::shared_ptr<const InputBindings> bindings) {
  // Names are registered before the bindings are stored, so the first Apply finds its axes and
  // buttons. A null pointer turns the bindings off but leaves the names in place.
  if (bindings) bindings->RegisterNames();
  State().bindings = std::move(bindings);
}

}  // namespace engine
