/*
 * Scales the sphere to world units: a negative scale mirrors its centre, while radius 0.5 under
 * scale (1, -3, 2) becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER(SphereCollider) { type.Field("radius", &SphereCollider::radius); }

ShapeDesc SphereCollider::Describe(Vec3 lossyScale) const {
  Vec3 s = glm::abs(lossyScale);
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.offset = center * lossyScale;
  d.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
  return d;
}

}  // namespace engine
