#pragma once
// The primitive shapes colliders are made of, described in world units, and
// the exact geometry the queries and explosion forces need.
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

class btCollisionShape;

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

/// A shape in its collider object's frame, already scaled to world units.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 offset{0};        ///< the collider's centre in the object's frame
  Vec3 halfExtents{0};   ///< box
  float radius = 0;      ///< sphere, capsule
  float halfLength = 0;  ///< capsule: half of the straight part between the caps
  int axis = 1;          ///< capsule: 0 x, 1 y, 2 z

  friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

/// A shape placed in the world: its centre and rotation.
struct PlacedShape {
  ShapeDesc desc;
  Vec3 position{0};
  Quat rotation = math::Identity();

  bool Contains(Vec3 point) const;
  /// The point of the shape nearest to `point`; the point itself when inside.
  Vec3 ClosestPoint(Vec3 point) const;
  bool OverlapsSphere(Vec3 centre, float radius) const;
  Bounds WorldBounds() const;
  /// The volume (for mass distribution over the colliders of a body).
  float Volume() const;
};

/// A Bullet shape of this description (centred on its own origin).
std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDesc& desc);

}  // namespace engine
