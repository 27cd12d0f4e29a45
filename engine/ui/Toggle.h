#pragma once
// An on/off switch: a click flips it; its check mark shows while it is on.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
  ENGINE_CLASS(Toggle, Selectable)

 public:
  Ref<Graphic> graphic;  ///< the check mark, enabled exactly while on
  UiBoolEvent onValueChanged;

  bool isOn() const { return isOn_; }
  /// Fires onValueChanged when the state changes.
  void SetIsOn(bool on);
  /// Changes the state quietly (content, copies and the console's `set` do this).
  void SetIsOnWithoutNotify(bool on);
  /// Flips the state as a click does.
  void Press();

  void OnPointerClick(const PointerEvent& e) override;
  bool HandlesPointer(PointerEventType type) const override;

 protected:
  void OnEnable() override { ShowGraphic(); }

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
