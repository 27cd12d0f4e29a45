#pragma once
// What a collision call receives: the other collider and where they touch.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
  Vec3 point{0};
  /// Points from the other collider towards this one.
  Vec3 normal{0};
  /// Negative while the two overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// Told to components of one side of a touching pair about the other side.
struct Collision {
  Collider* collider = nullptr;    ///< the other collider
  RigidBody* rigidbody = nullptr;  ///< its body, or null for a static collider
  SceneObject* object = nullptr;   ///< its object
  /// Velocity of this side relative to the other, at the first contact point
  /// (before the step that made them touch, for OnCollisionEnter).
  Vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
