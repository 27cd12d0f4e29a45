/*
 * Composes position, rotation and scale up the parent chain, multiplying scales per axis, so skew
 * from rotated, unevenly scaled parents is not represented.
 */
#include "engine/physics/Pose.h"

#include "engine/core/Transform.h"

namespace engine {

// Walks up once, composing exactly as Transform::TransformPoint does.
Pose WorldPose(const Transform& t) {
  Pose pose{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    // Scale, then rotate, then shift: position 1 under an unrotated parent at 5 with scale 2 gives
    // 7.
    pose.position = a->localPosition() + a->localRotation() * (a->localScale() * pose.position);
    pose.rotation = a->localRotation() * pose.rotation;
    pose.scale = a->localScale() * pose.scale;
  }
  pose.rotation = glm::normalize(pose.rotation);
  return pose;
}

Pose RelativePose(const Transform& t, const Transform& ancestor, Vec3 ancestorScale) {
  Pose pose;
  // Stops below the ancestor, whose own position and rotation stay out; only its scale is applied
  // afterwards.
  for (const Transform* a = &t; a && a != &ancestor; a = a->parent()) {
    pose.position = a->localPosition() + a->localRotation() * (a->localScale() * pose.position);
    pose.rotation = a->localRotation() * pose.rotation;
    pose.scale = a->localScale() * pose.scale;
  }
  pose.position *= ancestorScale;
  pose.scale *= ancestorScale;
  pose.rotation = glm::normalize(pose.rotation);
  return pose;
}

}  // namespace engine
