#pragma once
// A spring that keeps the distance between the two anchors within
// [minDistance, maxDistance]; outside that range it pulls (or pushes) with
// `spring` per metre and damps with `damper`. Rotation stays free.
#include "engine/physics/Joint.h"

namespace engine {

class SpringJoint : public Joint {
  ENGINE_CLASS(SpringJoint, Joint)

 public:
  float spring = 10;
  float damper = 0.2f;
  float minDistance = 0;
  float maxDistance = 0;
};

}  // namespace engine
