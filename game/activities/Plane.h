#pragma once
// The aeroplane that flies over the town on its animated path; the flight
// clip calls PlaySound as it comes in.
#include "engine/core/Component.h"

namespace game {

class Plane : public engine::Behaviour {
  ENGINE_CLASS(Plane, engine::Behaviour)

 public:
  /// Plays the aeroplane's own audio source.
  void PlaySound();
};

}  // namespace game
