#pragma once
// The player's health as the modules below the player reach it: the player's
// controller provides it, so a crashing helicopter hurts its pilot without the
// player's header.
#include "game/core/Service.h"

namespace game {

class PlayerHealth : public Service<PlayerHealth> {
 public:
  /// Takes `damage_` hit points and dies at 0 or less; ignored once dead.
  virtual void TakeDamage(int damage_) = 0;

 protected:
  ~PlayerHealth() = default;
};

}  // namespace game
