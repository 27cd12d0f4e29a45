/*
 * Turns either the drag of one tracked pointer or the input axis into a steer value, chosen each
 * frame in OnFrame. The pointer handlers store only the touch steer; Send turns the rim and raises
 * the event.
 */
#include "game/controls/TouchSteeringWheel.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

ENGINE_REGISTER(TouchSteeringWheel) {
  using Self = TouchSteeringWheel;
  type.Field("reach", &Self::reach)
      .Field("axis", &Self::axis)
      .Field("rim", &Self::rim)
      .Field("rimTurn", &Self::rimTurn)
      .Field("steer", &Self::steer)
      .Field("onSteer", &Self::onSteer);
}

void TouchSteeringWheel::OnCreate() {
  if (!axis.empty()) engine::Input::RegisterAxis(axis);
}

float TouchSteeringWheel::SteerFor(float x, float pressX) const {
  // On a screen 1080 pixels high with the default reach, full lock is 162 pixels and a drag of 81
  // gives 0.5. The minimum of 1 prevents a division by zero.
  float full = std::max(1.0f, reach * static_cast<float>(engine::Camera::screenHeight()));
  return std::clamp((x - pressX) / full, -1.0f, 1.0f);
}

void TouchSteeringWheel::OnPointerDown(const engine::PointerEvent& e) {
  if (held_ || !e.IsPrimary()) return;
  held_ = true;
  pointer_ = e.pointerId;
  pressX_ = e.position.x;
  // The press itself steers nothing, wherever it lands, but from here on the axis is ignored.
  touchSteer_ = 0;
}

void TouchSteeringWheel::OnDrag(const engine::PointerEvent& e) {
  if (held_ && e.pointerId == pointer_) touchSteer_ = SteerFor(e.position.x, pressX_);
}

void TouchSteeringWheel::OnPointerUp(const engine::PointerEvent& e) {
  if (!held_ || e.pointerId != pointer_) return;
  held_ = false;
  touchSteer_ = 0;
}

void TouchSteeringWheel::OnFrame() {
  float desktop = axis.empty() ? 0.0f : engine::Input::GetAxis(axis);
  Send(held_ ? touchSteer_ : std::clamp(desktop, -1.0f, 1.0f));
}

void TouchSteeringWheel::OnDisable() {
  held_ = false;
  touchSteer_ = 0;
  Send(0);
}

void TouchSteeringWheel::Send(float value) {
  // The rim is set even when the steer is unchanged; at 0.5 with the default turn it stands at -60
  // degrees.
  if (rim) rim->transform().SetLocalRotation(engine::math::Euler(0, 0, -value * rimTurn));
  if (value == steer) return;
  steer = value;
  onSteer.Invoke(value);
}

}  // namespace game
