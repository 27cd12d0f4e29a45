#pragma once
// The drive input of a car, enabled while the player drives it. Its touch and tilt
// input come with the vehicle controls.
#include "engine/core/Component.h"

namespace game {

class MobileInputGet : public engine::Behaviour {
  ENGINE_CLASS(MobileInputGet, engine::Behaviour)
};

}  // namespace game
