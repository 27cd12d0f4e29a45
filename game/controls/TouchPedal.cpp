/*
 * Settles on one amount per frame: 1 while the tracked pointer is down, otherwise whatever the
 * desktop inputs ask for. The pointer handlers only record state; Send compares the amount with
 * the last one and raises the events.
 */
#include "game/controls/TouchPedal.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace game {

using engine::Input;

ENGINE_REGISTER(TouchPedal) {
  using Self = TouchPedal;
  type.Field("axis", &Self::axis)
      .Field("axisSign", &Self::axisSign)
      .Field("triggerAxis", &Self::triggerAxis)
      .Field("key", &Self::key)
      .Field("amount", &Self::amount)
      .Field("onAmount", &Self::onAmount)
      .Field("onHeld", &Self::onHeld)
      .Field("onPress", &Self::onPress);
}

void TouchPedal::OnCreate() {
  if (!axis.empty()) Input::RegisterAxis(axis);
  if (!triggerAxis.empty()) Input::RegisterAxis(triggerAxis);
}

void TouchPedal::OnPointerDown(const engine::PointerEvent& e) {
  if (pointerDown_ || !e.IsPrimary()) return;  // a second finger changes nothing
  pointerDown_ = true;
  pointer_ = e.pointerId;
}

void TouchPedal::OnPointerUp(const engine::PointerEvent& e) {
  if (pointerDown_ && e.pointerId == pointer_) pointerDown_ = false;
}

float TouchPedal::DesktopAmount() const {
  float v = 0;
  // With axisSign -1, an axis at -0.6 gives 0.6, while +0.6 gives -0.6 and loses to the starting
  // 0.
  if (!axis.empty()) v = std::max(v, Input::GetAxis(axis) * axisSign);
  if (!triggerAxis.empty()) v = std::max(v, Input::GetAxis(triggerAxis));
  if (!key.empty() && Input::GetKey(key)) v = 1;
  return std::clamp(v, 0.0f, 1.0f);
}

void TouchPedal::OnFrame() { Send(pointerDown_ ? 1.0f : DesktopAmount()); }

void TouchPedal::OnDisable() {
  // Hidden with the car controls: a pedal must not stay down.
  pointerDown_ = false;
  Send(0);
}

void TouchPedal::Send(float value) {
  if (value == amount) return;
  bool wasHeld = amount > 0;
  amount = value;
  onAmount.Invoke(value);
  // Going from 0.4 to 0.7 raises onAmount alone; onHeld needs a change between zero and above
  // zero, and onPress follows only on the way down.
  if (wasHeld == (value > 0)) return;
  onHeld.Invoke(value > 0);
  if (value > 0) onPress.Invoke();
}

}  // namespace game
