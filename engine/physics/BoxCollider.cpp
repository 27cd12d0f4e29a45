/*
 * Turns a box's local size and centre into a scaled shape description, with half extents kept
 * positive under mirroring scales.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ENGINE_REGISTER(BoxCollider) { type.Field("size", &BoxCollider::size); }

ShapeDesc BoxCollider::Describe(Vec3 lossyScale) const {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.offset = center * lossyScale;
  d.halfExtents = glm::abs(size * lossyScale) * 0.5f;
  return d;
}

}  // namespace engine
