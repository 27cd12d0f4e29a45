#pragma once
// A collider: the solid or trigger shape of a scene object. Without a rigid
// body on its object or a parent it is static; with one it is part of that
// body (several colliders under one body make a compound).
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Shape.h"

namespace engine {

class RigidBody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderSlot;
}

class Collider : public Component {
  ENGINE_CLASS(Collider, Component)

 public:
  ~Collider() override;

  /// Overlaps are reported (OnTriggerEnter/Stay/Exit) instead of colliding.
  bool isTrigger = false;
  /// Centre of the shape in the object's local frame.
  Vec3 center{0};

  bool enabled() const override { return enabled_; }
  /// A disabled collider leaves the simulation and queries; its contacts are forgotten.
  void SetEnabled(bool on);

  /// The body this collider belongs to (on its object or the nearest parent), or null.
  RigidBody* attachedRigidbody() const;
  /// World-space box around the shape.
  Bounds bounds() const;
  /// The point of the collider nearest to `point` (the point itself when inside).
  Vec3 ClosestPoint(Vec3 point) const;
  /// The shape where it is now in the world.
  PlacedShape Placed() const;
  /// The shape in the object's frame for a given world scale of the object.
  virtual ShapeDesc Describe(Vec3 lossyScale) const = 0;

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  /// The capsule mover: moved by itself, kept upright, never part of a body.
  virtual bool isMover() const { return false; }

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::ColliderSlot;
  bool enabled_ = true;
  physics_detail::ColliderSlot* slot_ = nullptr;  // set while in the simulation
};

}  // namespace engine
