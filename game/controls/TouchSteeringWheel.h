#pragma once
// The steering wheel of the HUD's car controls: a finger or the mouse pressed
// on it and dragged sideways turns it, up to full lock at `reach` of the
// screen's height from where it went down; letting go centres it. Without a
// finger on it an input axis (A/D, the arrows, a gamepad stick) turns it.
// The steer (-1 to 1) goes to `onSteer` whenever it changes; content binds it
// to the touch-input holder's steering.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class RectTransform;
}

namespace game {

class TouchSteeringWheel : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(TouchSteeringWheel, engine::Behaviour)

 public:
  /// Full lock, as a fraction of the screen's height of sideways drag.
  float reach = 0.15f;
  /// The axis that turns it while no finger does; empty for none.
  std::string axis = "Horizontal";
  /// The picture that turns with the wheel (optional), and its turn at full lock.
  engine::Ref<engine::RectTransform> rim;
  float rimTurn = 120;
  float steer = 0;
  engine::UiFloatEvent onSteer;

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

  /// The steer for a finger at screen x `x` that went down at `pressX`.
  float SteerFor(float x, float pressX) const;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Send(float value);
  int pointer_ = 0;
  bool held_ = false;
  float pressX_ = 0;
  float touchSteer_ = 0;
};

}  // namespace game
