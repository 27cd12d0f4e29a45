#pragma once
// Keeps the ferris wheel's gondolas hanging level however far the wheel has
// turned, and offers the ride: within `boardingReach` of the wheel's foot the
// HUD's ride button shows, and while the ride's camera is on, its leave button.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class FerrisWheel : public engine::Behaviour {
  ENGINE_CLASS(FerrisWheel, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::SceneObject>> seats;
  /// Where the player boards, and how near it the ride is offered.
  engine::Ref<engine::SceneObject> boarding;
  float boardingReach = 8;
  /// The HUD's ride and leave buttons (they call GameManager.RideFerrisWheel).
  engine::Ref<engine::SceneObject> rideBtn, leaveBtn;

  /// Sets every seat's world rotation to none.
  void LevelSeats();

 protected:
  // After the animation and the turning props of the frame have moved the wheel.
  void OnLateFrame() override;

 private:
  void OfferRide();
};

}  // namespace game
