/*
 * Turns pointer events into UI events and drives the alpha of a canvas group. Enter and exit start
 * a timed fade, while a press sets its alpha at once and remembers the pointer; `OnFrame` then
 * reports the hold, watches for a lost pointer and advances the fade. Both a normal pointer-up and
 * a lost pointer end in `Release`.
 */
#include "game/ui/CommonButton1.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

using engine::PointerEvent;
using engine::PointerEventType;

ENGINE_REGISTER(CommonButton1) {
  using Self = CommonButton1;
  type.Field("m_OnHover", &Self::m_OnHover)
      .Field("m_OnClick", &Self::m_OnClick)
      .Field("m_OnlongPress", &Self::m_OnlongPress)
      .Field("m_OnTouchUp", &Self::m_OnTouchUp)
      .Field("m_CanvasGroup", &Self::m_CanvasGroup)
      .Field("isDown", &Self::isDown);
}

void CommonButton1::OnCreate() {
  m_CanvasGroup = GetComponent<engine::CanvasGroup>();
  if (!m_CanvasGroup) m_CanvasGroup = object().AddComponent<engine::CanvasGroup>();
}

void CommonButton1::OnDisable() {
  // Drops a half-finished fade, so the button comes back fully opaque instead of resuming it.
  fading_ = false;
  SetAlpha(1);
}

bool CommonButton1::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::Enter || type == PointerEventType::Exit || type == PointerEventType::Down ||
         type == PointerEventType::Up;
}

void CommonButton1::OnPointerEnter(const PointerEvent& e) {
  if (!e.IsPrimary()) return;
  StartFade(OnHoverAlpha);
  m_OnHover.Invoke();
}

void CommonButton1::OnPointerExit(const PointerEvent& e) {
  if (e.IsPrimary()) StartFade(1);
}

void CommonButton1::OnPointerDown(const PointerEvent& e) {
  if (!e.IsPrimary()) return;
  // A finger enters and presses in one frame: the hover fade must not undo the pressed look.
  fading_ = false;
  SetAlpha(OnClickAlpha);
  m_OnClick.Invoke();
  isDown = true;
  _pointerEventData = e;
}

void CommonButton1::OnPointerUp(const PointerEvent& e) {
  if (e.IsPrimary()) Release(e.pointerId);
}

void CommonButton1::Release(int pointerId) {
  SetAlpha(OnHoverAlpha);
  m_OnTouchUp.Invoke();
  // Only the pointer that pressed ends the hold; another pointer's release leaves `isDown` and the
  // remembered event alone.
  if (_pointerEventData && _pointerEventData->pointerId == pointerId) {
    isDown = false;
    _pointerEventData.reset();
  }
}

void CommonButton1::OnFrame() {
  if (isDown) m_OnlongPress.Invoke();
  // A handler of the hold event may change the state, so `isDown` is read again, and the
  // remembered event is checked before `PointerGone` dereferences it.
  if (isDown && _pointerEventData && PointerGone()) Release(_pointerEventData->pointerId);
  StepFade(engine::Time::deltaTime());
}

bool CommonButton1::PointerGone() const {
  engine::Vec3 p = transform().position();
  auto farFrom = [&](engine::Vec2 at) { return glm::length(at - engine::Vec2(p.x, p.y)) > kSlideOffDistance; };
  // A mouse has no touches: on the desktop the held mouse button stands in for the finger.
  if (_pointerEventData->pointerId < 0)
    return !engine::Input::GetMouseButton(0) || farFrom(engine::Input::MousePosition());
  int touches = engine::Input::TouchCount();
  if (touches == 0) return true;
  // With several fingers down, touch 0 may not be the one that pressed, so the distance counts
  // only for a single touch.
  return touches == 1 && farFrom(engine::Input::GetTouch(0).position);
}

void CommonButton1::StartFade(float target) {
  fading_ = true;
  // Starts from the current alpha, so a fade that interrupts another does not jump.
  fadeFrom_ = m_CanvasGroup ? m_CanvasGroup->alpha : 1;
  fadeTo_ = target;
  fadeTime_ = 0;
}

void CommonButton1::StepFade(float dt) {
  if (!fading_) return;
  fadeTime_ += dt;
  if (fadeTime_ >= FadeTime) {
    fading_ = false;
    SetAlpha(fadeTo_);
  } else {
    // Fading from 1 to 0.7, 0.15 of the 0.3 seconds gives 0.85.
    SetAlpha(engine::math::Lerp(fadeFrom_, fadeTo_, fadeTime_ / FadeTime));
  }
}

void CommonButton1::SetAlpha(float alpha) {
  if (m_CanvasGroup) m_CanvasGroup->alpha = alpha;
}

}  // namespace game
