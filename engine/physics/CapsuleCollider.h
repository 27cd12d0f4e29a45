#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule of total `height` (caps included) along local axis `direction`
/// (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
  ENGINE_CLASS(CapsuleCollider, Collider)

 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  ShapeDesc Describe(Vec3 lossyScale) const override;
};

/// A capsule shape along `axis` scaled by the object's scale (shared with the capsule mover).
ShapeDesc DescribeCapsule(Vec3 center, float radius, float height, int axis, Vec3 lossyScale);

}  // namespace engine
