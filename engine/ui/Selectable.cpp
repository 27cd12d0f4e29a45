/*
 * Records hover and press from pointer events and answers whether the control may react, with
 * hover followed even while the control is locked but a press begun only when it is interactable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Selectable) { type.Field("interactable", &Selectable::interactable); }

void Selectable::OnCreate() { RectTransform::Ensure(object()); }

RectTransform& Selectable::rectTransform() const { return RectTransform::Ensure(object()); }

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::StateOf(object()).interactable;
}

// Without this, a control disabled while held could come back still pressed.
void Selectable::OnDisable() { hovered_ = pressed_ = false; }

void Selectable::OnPointerEnter(const PointerEvent&) { hovered_ = true; }
void Selectable::OnPointerExit(const PointerEvent&) { hovered_ = false; }

void Selectable::OnPointerDown(const PointerEvent& e) {
  if (e.IsPrimary() && IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEvent& e) {
  // Release does not ask IsInteractable, so a control locked in mid-press still lets go.
  if (e.IsPrimary()) pressed_ = false;
}

bool Selectable::HandlesPointer(PointerEventType type) const {
  switch (type) {
    case PointerEventType::Enter:
    case PointerEventType::Exit:
    case PointerEventType::Down:
    case PointerEventType::Up:
      return true;
    default:
      return false;
  }
}

}  // namespace engine
