#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` (in the object's local units) around `center`.
class BoxCollider : public Collider {
  ENGINE_CLASS(BoxCollider, Collider)

 public:
  Vec3 size{1};

  ShapeDesc Describe(Vec3 lossyScale) const override;
};

}  // namespace engine
