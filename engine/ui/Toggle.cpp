/*
 * Holds an on/off state and keeps the linked graphic enabled to match, with clicks passing through
 * the interactable check in Press and then through the notifying setter.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER(Toggle) {
  type.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn)
      .Method("Press", &Toggle::Press);
}

void Toggle::SetIsOn(bool on) {
  // Stops a listener that sets the same state again from firing the event endlessly.
  if (on == isOn_) return;
  // The state and graphic change first, so listeners already read the new state.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::Press() {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEvent& e) {
  if (e.IsPrimary()) Press();
}

bool Toggle::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::Click || Selectable::HandlesPointer(type);
}

}  // namespace engine
