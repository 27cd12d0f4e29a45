#pragma once
// The on-screen stick of the on-foot controls: a finger that goes down on its
// area (the left third of the screen) becomes the stick's centre, and its
// offset from there, up to `radius` of the screen's height, drives two input
// axes. Lifting the finger centres the stick.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class RectTransform;
}

namespace game {

class TouchJoystick : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(TouchJoystick, engine::Behaviour)

 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  /// Full deflection, as a fraction of the screen's height.
  float radius = 0.12f;
  /// The knob, moved with the finger (optional).
  engine::Ref<engine::RectTransform> knob;
  /// The knob's travel in canvas units at full deflection.
  float knobTravel = 90;

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

  /// The stick's deflection for a finger at `position` (each axis -1 to 1, length at most 1).
  engine::Vec2 Deflection(engine::Vec2 position) const;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void Apply(engine::Vec2 deflection);

  engine::Vec2 centre_{0};
  int pointer_ = 0;
  bool held_ = false;
};

}  // namespace game
