#pragma once
// The helicopter's camera, gliding after a point on the helicopter. Its
// following comes with the vehicle cameras.
#include "engine/core/Component.h"

namespace game {

class CameraSmoothFollow : public engine::Behaviour {
  ENGINE_CLASS(CameraSmoothFollow, engine::Behaviour)
};

}  // namespace game
