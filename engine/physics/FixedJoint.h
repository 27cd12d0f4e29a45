#pragma once
// Holds the connected body (or the world) at the relative pose it had when the
// joint was made.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
  ENGINE_CLASS(FixedJoint, Joint)
};

}  // namespace engine
