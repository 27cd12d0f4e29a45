/*
 * Turns a capsule's local measures into a scaled shape description whose half length leaves out
 * the caps.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER(CapsuleCollider) {
  type.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

ShapeDesc CapsuleCollider::Describe(Vec3 lossyScale) const {
  return DescribeCapsule(center, radius, height, direction, lossyScale);
}

ShapeDesc DescribeCapsule(Vec3 center, float radius, float height, int axis, Vec3 lossyScale) {
  axis = std::clamp(axis, 0, 2);
  Vec3 s = glm::abs(lossyScale);
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, s[i]);
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.axis = axis;
  d.offset = center * lossyScale;
  d.radius = std::abs(radius) * across;
  // Scale (1, 2, 3) along y with radius 0.5 and height 2 gives radius 1.5 and half length 2 - 1.5
  // = 0.5. A height within the caps gives 0, a sphere.
  d.halfLength = std::max(0.0f, std::abs(height) * s[axis] * 0.5f - d.radius);
  return d;
}

}  // namespace engine
