#pragma once
// Gives a HUD element a second place while the player drives or flies: the
// drive button stands in the middle of the screen beside a door, but over
// the car or the helicopter it would hide the way ahead, so at the wheel it
// moves to a corner among the vehicle's own buttons.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class DrivingPlacement : public engine::Behaviour {
  ENGINE_CLASS(DrivingPlacement, engine::Behaviour)

 public:
  engine::Vec2 drivingAnchor{1, 1};  ///< anchorMin and anchorMax while driving
  engine::Vec2 drivingPosition{0};
  engine::Vec2 drivingSize{0};  ///< zero keeps the authored size

  /// Puts the element where it belongs now.
  void Place();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  bool known_ = false, driving_ = false;
  engine::Vec2 anchorMin_{0}, anchorMax_{0}, position_{0}, size_{0};
};

}  // namespace game
