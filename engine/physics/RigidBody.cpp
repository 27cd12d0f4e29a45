/*
 * Turns pushes, moves and mass settings into state that the physics world applies to Bullet's body
 * at a step. slot_ is set while the body is simulated, and without it pushes are dropped.
 * Continuous pushes add up in force_ and torque_, while impulses change the public velocities at
 * once. Reads that depend on the colliders, such as inertia or the centre of mass, go through
 * Built(), which brings a stale slot up to date first.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

template <>
struct EnumNames<ForceMode> {
  static constexpr bool defined = true;
  // Listed in the enumerators' order, so names[2] belongs to ForceMode::Impulse; a new mode needs
  // its name at the same place.
  static constexpr const char* names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
};
template <>
struct EnumNames<CollisionDetectionMode> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Discrete", "Continuous"};
};

// Both centres of mass are read-only here because getters compute them; SetCenterOfMass and
// ResetCenterOfMass change what they return.
ENGINE_REGISTER(RigidBody) {
  type.Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("detectCollisions", &RigidBody::detectCollisions)
      .Field("collisionDetectionMode", &RigidBody::collisionDetectionMode)
      .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity)
      .Field("velocity", &RigidBody::velocity)
      .Field("angularVelocity", &RigidBody::angularVelocity)
      .ReadOnly("centerOfMass", &RigidBody::centerOfMass)
      .ReadOnly("worldCenterOfMass", &RigidBody::worldCenterOfMass)
      .Method("AddForce", &RigidBody::AddForce)
      .Method("AddRelativeForce", &RigidBody::AddRelativeForce)
      .Method("AddTorque", &RigidBody::AddTorque)
      .Method("AddRelativeTorque", &RigidBody::AddRelativeTorque)
      .Method("AddForceAtPosition", &RigidBody::AddForceAtPosition)
      .Method("AddExplosionForce", &RigidBody::AddExplosionForce)
      .Method("MovePosition", &RigidBody::MovePosition)
      .Method("MoveRotation", &RigidBody::MoveRotation)
      .Method("SetCenterOfMass", &RigidBody::SetCenterOfMass)
      .Method("ResetCenterOfMass", &RigidBody::ResetCenterOfMass)
      .Method("WakeUp", &RigidBody::WakeUp)
      .Method("Sleep", &RigidBody::Sleep)
      .Method("IsSleeping", &RigidBody::IsSleeping);
}

RigidBody::~RigidBody() {
  if (slot_) slot_->physics.Leave(*this);
}

void RigidBody::OnEnable() { PhysicsWorld::Attach(world()).Join(*this); }

void RigidBody::OnDisable() {
  if (slot_) slot_->physics.Leave(*this);
}

btRigidBody* RigidBody::bulletBody() const {
  // Called for its rebuild only: it returns a const body, so the mutable one is read from the slot
  // afterwards.
  Built();
  return slot_ ? slot_->body.get() : nullptr;
}

// The result can be null even after a rebuild, so callers must test it; slot_ is read afresh once
// ResolvePending has run.
const btRigidBody* RigidBody::Built() const {
  if (!slot_) return nullptr;
  if (!slot_->dirty && slot_->ConfigChanged()) slot_->physics.Invalidate(*slot_);  // switched kinematic, say
  if (slot_->dirty) slot_->physics.ResolvePending();
  return slot_ ? slot_->body.get() : nullptr;
}

// With mass 2, a push of 10 adds 10 to force_ as Force and 20 as Acceleration, or changes velocity
// by 5 as Impulse and by 10 as VelocityChange.
void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (!slot_ || isKinematic) return;
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass; break;
    // The floor keeps a zero mass from dividing by zero.
    case ForceMode::Impulse: velocity += force / std::max(mass, 1e-6f); break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) { AddForce(transform().rotation() * force, mode); }

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!slot_ || isKinematic) return;
  // These two modes need no inertia, so they finish before Built() can set off a rebuild.
  if (mode == ForceMode::Force) {
    torque_ += torque;
    return;
  }
  if (mode == ForceMode::VelocityChange) {
    angularVelocity += torque;
    return;
  }
  const btRigidBody* built = Built();
  if (!built) return;
  const btRigidBody& body = *built;
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: {
      // The torque that gives this angular acceleration whatever the inertia.
      btMatrix3x3 inertia = body.getInvInertiaTensorWorld().inverse();
      torque_ += bt::FromBt(inertia * bt::ToBt(torque));
      break;
    }
    // The world-space tensor is used because the torque is given in world axes.
    case ForceMode::Impulse:
      angularVelocity += bt::FromBt(body.getInvInertiaTensorWorld() * bt::ToBt(torque));
      break;
    case ForceMode::VelocityChange: angularVelocity += torque; break;
  }
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  AddTorque(transform().rotation() * torque, mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  if (!slot_ || isKinematic) return;
  Vec3 arm = position - worldCenterOfMass();
  AddForce(force, mode);
  // A push of 10 along x, applied 2 above the centre of mass, gives a torque of -20 about z.
  Vec3 torque = glm::cross(arm, force);
  // The turning part follows the mode's scaling of the push.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) torque *= mass;
  // With the mass multiplied in, an acceleration has become a real torque and a velocity change a
  // real angular impulse. Passing the old modes on would leave the inertia out of the spin.
  AddTorque(torque, mode == ForceMode::Acceleration ? ForceMode::Force
                    : mode == ForceMode::VelocityChange ? ForceMode::Impulse
                                                        : mode);
}

void RigidBody::AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
  // Built() comes first because the collider list and centre of mass below must be current.
  if (!Built() || isKinematic) return;
  // The nearest point of the body's colliders, or its centre without any.
  Vec3 nearest = worldCenterOfMass();
  float best = glm::length(nearest - centre);
  for (const physics_detail::ColliderSlot* s : slot_->solids) {
    Vec3 p = s->Placed().ClosestPoint(centre);
    float d = glm::length(p - centre);
    // The first collider replaces the centre of mass even when it is farther away, so the distance
    // is then measured to colliders alone.
    if (d < best || s == slot_->solids.front()) {
      best = d;
      nearest = p;
    }
  }
  if (radius > 0 && best > radius) return;
  // Force 100 with radius 4 and a nearest point 1 away gives 100 * (1 - 1/4) = 75.
  float strength = radius > 0 ? force * (1 - best / radius) : force;
  Vec3 from = centre - Vec3(0, upwardsModifier, 0);
  Vec3 dir = math::Normalized(nearest - from);
  // A blast centre inside a collider is its own nearest point. Without an upwards modifier that
  // leaves no direction, so the push goes towards the centre of mass, or straight up if that
  // coincides too.
  if (dir == Vec3(0)) dir = math::Normalized(worldCenterOfMass() - from);
  if (dir == Vec3(0)) dir = math::kUp;
  AddForceAtPosition(dir * strength, nearest, mode);
}

// Only stored as a request, so a second call before it is used replaces the first.
void RigidBody::MovePosition(Vec3 position) { movePosition_ = position; }
void RigidBody::MoveRotation(Quat rotation) { moveRotation_ = rotation; }

// A centre set by hand wins, simulated or not; otherwise the slot's value is used, or zero without
// a slot.
Vec3 RigidBody::centerOfMass() const {
  if (centerOfMass_) return *centerOfMass_;
  Built();
  return slot_ ? slot_->com : Vec3(0);
}

void RigidBody::SetCenterOfMass(Vec3 local) { centerOfMass_ = local; }
void RigidBody::ResetCenterOfMass() { centerOfMass_.reset(); }

// No scale is applied, since the local centre is already in world units.
Vec3 RigidBody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass(); }

// A spin of 2 about y adds -6 along z at a point 3 along x from the centre of mass.
Vec3 RigidBody::GetPointVelocity(Vec3 worldPoint) const {
  return velocity + glm::cross(angularVelocity, worldPoint - worldCenterOfMass());
}

bool RigidBody::IsSleeping() const {
  return slot_ && slot_->body && slot_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
  if (!slot_ || !slot_->body || isKinematic) return;
  velocity = angularVelocity = Vec3(0);
  // The velocity also lives in the slot and in Bullet's body, so all three copies are zeroed to
  // agree.
  slot_->velocity = slot_->angularVelocity = Vec3(0);
  slot_->body->setLinearVelocity(btVector3(0, 0, 0));
  slot_->body->setAngularVelocity(btVector3(0, 0, 0));
  slot_->body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (slot_ && slot_->body) slot_->body->activate(true);
}

}  // namespace engine
