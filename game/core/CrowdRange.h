#pragma once
// The distances at which people and traffic come alive, as the modules below
// the population reach them: the crowd's manager provides it, so the player
// and the vehicles adjust them without its header.
#include "game/core/Service.h"

namespace game {

class CrowdRange : public Service<CrowdRange> {
 public:
  /// Shrinks the activation distances while the player is inside a building.
  virtual void MinimizeDist() = 0;
  /// Restores the activation distances from before any adjustment.
  virtual void ResetDist() = 0;

 protected:
  ~CrowdRange() = default;
};

}  // namespace game
