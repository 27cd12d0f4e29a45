/*
 * Registers the spring's stiffness, damping and distance limits as named fields of the type.
 */
#include "engine/physics/SpringJoint.h"

namespace engine {

ENGINE_REGISTER(SpringJoint) {
  type.Field("spring", &SpringJoint::spring)
      .Field("damper", &SpringJoint::damper)
      .Field("minDistance", &SpringJoint::minDistance)
      .Field("maxDistance", &SpringJoint::maxDistance);
}

}  // namespace engine
