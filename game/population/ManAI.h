#pragma once
// A person of the town. So far only the scare that the world manager sends
// and the hits of the player's weapons.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ManAI : public engine::Behaviour {
  ENGINE_CLASS(ManAI, engine::Behaviour)

 public:
  /// Makes the person run for its life; true if it was running already.
  bool GetScared();
  /// Takes a hit of `damage` pushed by `force`; `headHit` for a shot to the head.
  virtual void TakeDamage(int damage, engine::Vec3 force, bool headHit);
};

}  // namespace game
