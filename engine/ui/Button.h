#pragma once
// A control that fires onClick when it is pressed and released over itself.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
  ENGINE_CLASS(Button, Selectable)

 public:
  UiEvent onClick;

  /// Clicks the button as a finger would (nothing when it is not interactable).
  void Press();

  void OnPointerClick(const PointerEvent& e) override;
  bool HandlesPointer(PointerEventType type) const override;
};

}  // namespace engine
