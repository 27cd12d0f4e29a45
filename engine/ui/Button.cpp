/*
 * Turns a primary-button click, or a direct call to Press, into onClick, provided the control is
 * interactable at that moment.
 */
#include "engine/ui/Button.h"

namespace engine {

ENGINE_REGISTER(Button) { type.Field("onClick", &Button::onClick).Method("Press", &Button::Press); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent& e) {
  if (e.IsPrimary()) Press();
}

// Adds Click to whatever Selectable already takes; without it clicks would be passed on to a
// parent.
bool Button::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::Click || Selectable::HandlesPointer(type);
}

}  // namespace engine
