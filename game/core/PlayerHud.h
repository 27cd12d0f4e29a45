#pragma once
// The player's part of the HUD as the player's module reaches it: the UIManager
// provides it, so the controller and the grabber show their health, prompts,
// cross-hair and context buttons without its header.
#include "game/core/Service.h"

namespace game {

/// What the drive button enters: the kind of vehicle at whose door the player stands.
enum class VehicleType { Car = 0, Helicopter = 1 };

class PlayerHud : public Service<PlayerHud> {
 public:
  /// Fills the health bar to h / 100; a hit (dmg >= 1) plays "Hurt".
  virtual void UpdateHealthBar(int h, int dmg) = 0;
  /// The save-confirmation strip.
  virtual void ShowMessage() = 0;
  /// The game-over screen.
  virtual void GameOver() = 0;
  /// The cross-hair's dot while not aiming, its zoom ring while aiming.
  virtual void ShowAimCrossHair(bool aiming) = 0;
  virtual VehicleType DoorVehicle() const = 0;
  virtual void SetDoorVehicle(VehicleType type) = 0;

  // The context buttons.
  virtual void ShowMoneyButton(bool show) = 0;
  virtual void ShowWeaponBuyButton(bool show) = 0;
  virtual void ShowAmmoBuyButton(bool show) = 0;
  virtual void ShowGrabButton(bool show) = 0;
  virtual void ShowDoorButton(bool show) = 0;
  virtual void ShowGarageButtonButton(bool show) = 0;
  virtual void ShowDriveButton(bool show) = 0;

 protected:
  ~PlayerHud() = default;
};

}  // namespace game
