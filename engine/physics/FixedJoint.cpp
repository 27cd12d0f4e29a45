/*
 * Registers the joint type, which adds no fields to Joint's.
 */
#include "engine/physics/FixedJoint.h"

namespace engine {

ENGINE_REGISTER(FixedJoint) {}

}  // namespace engine
