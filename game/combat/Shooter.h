#pragma once
// The player's weapon handler on the first-person camera. Its weapons, firing
// and throwing come with the combat code.
#include "engine/core/Component.h"

namespace game {

class Shooter : public engine::Behaviour {
  ENGINE_CLASS(Shooter, engine::Behaviour)
};

}  // namespace game
