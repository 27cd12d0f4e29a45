#pragma once
// What the modules below the UI show on the HUD: the UIManager provides it, so
// money, weapons, effects, cameras and people update their readouts without its header.
#include <string>

#include "game/core/Service.h"

namespace game {

class GameHud : public Service<GameHud> {
 public:
  /// Shows the bank's balance followed by "$".
  virtual void UpdateMoneyText() = 0;
  virtual void UpdateBulletCounterText(std::string s) = 0;
  virtual void BlinkCrossHair() = 0;
  /// A kill message: the headshot line or a random one of the others.
  virtual void ShowActionMessage(bool headShot) = 0;
  /// Tints the slow-motion button and shows its label while slow motion runs.
  virtual void HighlightSlowMo(bool hl) = 0;
  /// Fills the slow-motion bar to t / 20.
  virtual void UpdateSlowMoTimer(float t) = 0;
  /// Shows the button back to the near view while the camera looks from afar.
  virtual void ShowBackViewButton(bool show) = 0;

 protected:
  ~GameHud() = default;
};

}  // namespace game
