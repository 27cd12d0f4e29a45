/*
 * After the frame's movement it turns each seat upright in world space, which cancels the tilt
 * inherited from the wheel, then picks the HUD button to show. No riding state is kept: the ride
 * camera being active is the sole sign of it.
 */
#include "game/activities/FerrisWheel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(FerrisWheel) {
  using Self = FerrisWheel;
  type.Field("seats", &Self::seats)
      .Field("boarding", &Self::boarding)
      .Field("boardingReach", &Self::boardingReach)
      .Field("rideBtn", &Self::rideBtn)
      .Field("leaveBtn", &Self::leaveBtn)
      .Method("LevelSeats", &Self::LevelSeats);
}

void FerrisWheel::OnLateFrame() {
  LevelSeats();
  OfferRide();
}

void FerrisWheel::LevelSeats() {
  for (const auto& seat : seats)
    if (seat) seat->transform().SetRotation(engine::Quat(1, 0, 0, 0));
}

void FerrisWheel::OfferRide() {
  const GameManager* gm = GameManager::Instance.Get();
  // Without a manager or a boarding point both buttons stay as they were.
  if (!gm || !boarding) return;
  const bool riding = gm->ferrisWheelCam && gm->ferrisWheelCam->activeSelf();
  // Riding rules out near, so the two buttons are never shown together.
  const bool near = !riding && !gm->InTheCar && gm->DistanceFromPlayer(boarding->transform().position()) < boardingReach;
  UIManager::Show(rideBtn, near);
  UIManager::Show(leaveBtn, riding);
}

}  // namespace game
