#pragma once
// What the modules below the UI show on the HUD: the UIManager provides it, so
// the world manager, money, weapons, effects, cameras and people update
// their readouts without its header.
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
  /// Shows the stunt score and pays a cash reward for each 100 points gained.
  virtual void UpdateScore(std::string score, float currScore) = 0;
  /// Shows s on the action strip in a random bright colour.
  virtual void ShowOtherMessage(std::string s) = 0;
  /// The selfie camera's screen is up.
  virtual bool SelfieShown() const = 0;

 protected:
  ~GameHud() = default;
};

}  // namespace game
