#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; under non-uniform scale the largest axis scales the radius.
class SphereCollider : public Collider {
  ENGINE_CLASS(SphereCollider, Collider)

 public:
  float radius = 0.5f;

  ShapeDesc Describe(Vec3 lossyScale) const override;
};

}  // namespace engine
