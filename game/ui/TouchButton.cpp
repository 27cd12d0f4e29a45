#include "game/ui/TouchButton.h"

#include "engine/input/Input.h"
#include "engine/reflect/ClassBinder.h"

namespace game {

ENGINE_REGISTER(TouchButton) { type.Field("buttonName", &TouchButton::buttonName); }

void TouchButton::OnCreate() { engine::Input::RegisterButton(buttonName); }

void TouchButton::OnDisable() {
  // The controls hide while driving: the button must not stay held.
  if (held_) engine::Input::SetButton(buttonName, false);
  held_ = false;
}

void TouchButton::OnPointerDown(const engine::PointerEvent& e) {
  if (held_) return;  // a second finger on the button changes nothing
  held_ = true;
  pointer_ = e.pointerId;
  engine::Input::SetButton(buttonName, true);
}

void TouchButton::OnPointerUp(const engine::PointerEvent& e) {
  if (!held_ || e.pointerId != pointer_) return;
  held_ = false;
  engine::Input::SetButton(buttonName, false);
}

}  // namespace game
