#pragma once
// Clips everything under its object to its rectangle, for drawing and for
// pointer input alike (the map and the phone screen use it).
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Behaviour {
  ENGINE_CLASS(RectMask2D, Behaviour)
};

}  // namespace engine
