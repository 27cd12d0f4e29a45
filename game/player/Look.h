#pragma once
// The player's view turning. So far only its sensitivity, which slow motion
// scales.
#include "engine/core/Component.h"

namespace game {

class Look : public engine::Behaviour {
  ENGINE_CLASS(Look, engine::Behaviour)

 public:
  float sensitivity = 10;  // degrees per pixel of drag per second of frame time
};

}  // namespace game
