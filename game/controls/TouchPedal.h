#pragma once
// A pedal or hold button of the HUD's car controls (gas, brake, e-brake,
// boost): held by a finger or the mouse, and on the desktop also by a key, by
// one half of an input axis (W/S or the stick) or by a gamepad trigger. Its
// amount goes to its events whenever it changes; content binds them to the
// setters of the scene's touch-input holder.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiEvent.h"

namespace game {

class TouchPedal : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(TouchPedal, engine::Behaviour)

 public:
  /// An axis that also presses the pedal, and which half of it: +1 the
  /// positive values, -1 the negative ones. Empty for none.
  std::string axis;
  float axisSign = 1;
  /// A second axis read the same way (a gamepad trigger). Empty for none.
  std::string triggerAxis;
  /// A key that holds it fully ("space", "shift"). Empty for none.
  std::string key;
  /// The amount now, 0 to 1.
  float amount = 0;
  engine::UiFloatEvent onAmount;
  /// True while the amount is above 0.
  engine::UiBoolEvent onHeld;
  /// Once each time it goes down (a jump button).
  engine::UiEvent onPress;

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

  /// What the keys and axes ask for now, 0 to 1.
  float DesktopAmount() const;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Send(float value);
  int pointer_ = 0;
  bool pointerDown_ = false;
};

}  // namespace game
