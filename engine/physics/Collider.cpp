/*
 * Moves a collider in and out of the simulation as it is enabled, disabled or destroyed, and works
 * out its shape in world space. A non-null slot_ means it has joined, so the exit paths test it
 * before calling Leave. Placed() feeds both bounds() and ClosestPoint().
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Pose.h"
#include "engine/physics/RigidBody.h"

namespace engine {

ENGINE_REGISTER(Collider) {
  type.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Property("enabled", &Collider::enabled, &Collider::SetEnabled);
}

Collider::~Collider() {
  if (slot_) slot_->physics.Leave(*this);
}

void Collider::OnEnable() {
  if (enabled_) PhysicsWorld::Attach(world()).Join(*this);
}

void Collider::OnDisable() {
  if (slot_) slot_->physics.Leave(*this);
}

void Collider::SetEnabled(bool on) {
  enabled_ = on;
  if (on && !slot_ && isActiveAndEnabled()) PhysicsWorld::Attach(world()).Join(*this);
  if (!on && slot_) slot_->physics.Leave(*this);
}

RigidBody* Collider::attachedRigidbody() const { return GetComponentInParent<RigidBody>(); }

PlacedShape Collider::Placed() const {
  Pose pose = WorldPose(transform());
  ShapeDesc desc = Describe(pose.scale);
  // The offset goes into the world position and is then zeroed, so it is not applied twice. A
  // mover drops the rotation of its shape, though its offset still turns with the object.
  PlacedShape placed{desc, pose.position + pose.rotation * desc.offset, isMover() ? math::Identity() : pose.rotation};
  placed.desc.offset = Vec3(0);
  return placed;
}

Bounds Collider::bounds() const { return Placed().WorldBounds(); }

Vec3 Collider::ClosestPoint(Vec3 point) const { return Placed().ClosestPoint(point); }

}  // namespace engine
