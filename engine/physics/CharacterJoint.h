#pragma once
// The limb joint of a ragdoll: a ball joint whose twist about `axis` and swing
// away from it are limited (degrees).
#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint : public Joint {
  ENGINE_CLASS(CharacterJoint, Joint)

 public:
  /// Twist axis and a second axis for the swing limits, in the object's frame.
  Vec3 axis{1, 0, 0};
  Vec3 swingAxis{0, 1, 0};
  float lowTwistLimit = -20;
  float highTwistLimit = 70;
  float swing1Limit = 40;
  float swing2Limit = 40;
};

}  // namespace engine
