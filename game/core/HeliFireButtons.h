#pragma once
// The helicopter's two fire buttons, held on the HUD or by keys: the UIManager
// provides them, so the helicopter's weapons and fire keys need no UI header.
#include "game/core/Service.h"

namespace game {

class HeliFireButtons : public Service<HeliFireButtons> {
 public:
  virtual void SetShootRockets(bool on) = 0;
  virtual void SetShootBulletsH(bool on) = 0;
  virtual bool RocketsHeld() const = 0;
  virtual bool BulletsHeld() const = 0;

 protected:
  ~HeliFireButtons() = default;
};

}  // namespace game
