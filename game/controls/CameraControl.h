#pragma once
// The chase camera of the car the player drives. Its following, look-back and
// effects come with the vehicle cameras.
#include "engine/core/Component.h"

namespace game {

class CameraControl : public engine::Behaviour {
  ENGINE_CLASS(CameraControl, engine::Behaviour)
};

}  // namespace game
