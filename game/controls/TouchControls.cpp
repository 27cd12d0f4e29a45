#include "game/controls/TouchControls.h"

#include "engine/input/Input.h"
#include "engine/reflect/ClassBinder.h"

namespace game {

ENGINE_REGISTER(TouchControls) {
  type.Field("pressed", &TouchControls::pressed)
      .Field("recoil", &TouchControls::recoil)
      .Field("key", &TouchControls::key)
      .Method("active", &TouchControls::active);
}

void TouchControls::OnPointerDown(const engine::PointerEvent&) { pressed = pointerDown_ = true; }

void TouchControls::OnPointerUp(const engine::PointerEvent&) { pressed = pointerDown_ = false; }

void TouchControls::OnFrame() {
  // Without a key, `pressed` is the pointer's alone (and the console's to set).
  if (!key.empty()) pressed = pointerDown_ || engine::Input::GetKey(key);
}

void TouchControls::OnDisable() {
  // A hidden control gets no pointer up: it must not stay held.
  pressed = pointerDown_ = false;
}

}  // namespace game
