#pragma once
// The base of the controls a player presses (buttons, sliders, toggles, text
// fields): an interactable switch, and whether a pointer is over it or
// holding it down. A control that is not interactable, or sits under a
// canvas group that is not, ignores pointers.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class RectTransform;

class Selectable : public Behaviour, public PointerHandler {
  ENGINE_CLASS(Selectable, Behaviour)

 public:
  bool interactable = true;

  /// Interactable, enabled, active and not locked by a canvas group.
  bool IsInteractable() const;
  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  RectTransform& rectTransform() const;

  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  bool HandlesPointer(PointerEventType type) const override;

 protected:
  Selectable() = default;
  void OnCreate() override;
  void OnDisable() override;

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace engine
