#pragma once
// The last safety of the town's edge: a player who somehow ends up below the
// world (through a gap, or put there by the console) dies there and starts
// again as from any death, instead of falling for ever.
#include "engine/core/Component.h"

namespace game {

class BelowWorldDeath : public engine::Behaviour {
  ENGINE_CLASS(BelowWorldDeath, engine::Behaviour)

 public:
  /// Below this height the player is out of the world; far under every floor
  /// and above where a fall from the lookout's top would have killed anyway.
  float lowestHeight = -25;

 protected:
  void OnPhysicsStep() override;
};

}  // namespace game
