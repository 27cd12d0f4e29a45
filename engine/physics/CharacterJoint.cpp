/*
 * Registers the joint's two axes and four limits as named fields of its type, and adds no
 * behaviour of its own.
 */
#include "engine/physics/CharacterJoint.h"

namespace engine {

ENGINE_REGISTER(CharacterJoint) {
  type.Field("axis", &CharacterJoint::axis)
      .Field("swingAxis", &CharacterJoint::swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::swing1Limit)
      .Field("swing2Limit", &CharacterJoint::swing2Limit);
}

}  // namespace engine
