/*
 * Turns one finger's drag into two virtual input axes. Pressing down claims the stick for that
 * pointer and fixes the centre. Drags and the lift count only from the same pointer, until the
 * lift or disabling releases the stick. Apply sets the axes and the knob together, so the picture
 * matches the input.
 */
#include "game/ui/TouchJoystick.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_REGISTER(TouchJoystick) {
  type.Field("horizontalAxis", &TouchJoystick::horizontalAxis)
      .Field("verticalAxis", &TouchJoystick::verticalAxis)
      .Field("radius", &TouchJoystick::radius)
      .Field("knob", &TouchJoystick::knob)
      .Field("knobTravel", &TouchJoystick::knobTravel);
}

void TouchJoystick::OnCreate() {
  engine::Input::RegisterAxis(horizontalAxis);
  engine::Input::RegisterAxis(verticalAxis);
}

void TouchJoystick::OnDisable() {
  // The on-foot controls hide while driving: the stick must not stay pushed.
  if (held_) Apply({0, 0});
  held_ = false;
}

engine::Vec2 TouchJoystick::Deflection(engine::Vec2 position) const {
  // The floor of 1 keeps the division below from dividing by zero. With radius 0.12 and a screen
  // height of 1000, reach is 120: a finger 60 to the right gives (0.5, 0).
  float reach = std::max(1.0f, radius * static_cast<float>(engine::Camera::screenHeight()));
  engine::Vec2 d = (position - centre_) / reach;
  float length = glm::length(d);
  return length > 1 ? d / length : d;
}

void TouchJoystick::OnPointerDown(const engine::PointerEvent& e) {
  if (held_) return;  // a second finger on the stick's area is ignored
  held_ = true;
  pointer_ = e.pointerId;
  centre_ = e.position;
  Apply({0, 0});
}

void TouchJoystick::OnDrag(const engine::PointerEvent& e) {
  if (held_ && e.pointerId == pointer_) Apply(Deflection(e.position));
}

void TouchJoystick::OnPointerUp(const engine::PointerEvent& e) {
  if (!held_ || e.pointerId != pointer_) return;
  held_ = false;
  Apply({0, 0});
}

void TouchJoystick::Apply(engine::Vec2 deflection) {
  engine::Input::SetAxis(horizontalAxis, deflection.x);
  engine::Input::SetAxis(verticalAxis, deflection.y);
  if (knob) knob->SetAnchoredPosition(deflection * knobTravel);
}

}  // namespace game
