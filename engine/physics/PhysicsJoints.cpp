// Joints of PhysicsWorld: fixed and ragdoll-limb joints are Bullet constraints;
// the spring joint is a distance spring applied as an impulse before each step.
#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

using namespace physics_detail;

namespace {

// Columns x, y and z form a right-handed frame: the axis, the swing axis flattened onto the plane
// across it, and their cross product. For axis (1,0,0) and swing axis (1,1,0), y becomes (0,1,0)
// and z (0,0,1). A zero axis falls back to right, and a swing axis parallel to the axis falls back
// to up, then forward, so that y does not collapse to zero.
btMatrix3x3 JointBasis(Vec3 axis, Vec3 swingAxis) {
  Vec3 x = math::Normalized(axis);
  if (x == Vec3(0)) x = math::kRight;
  Vec3 y = math::ProjectOnPlane(swingAxis, x);
  y = glm::length(y) > 1e-4f ? glm::normalize(y) : math::Normalized(math::ProjectOnPlane(math::kUp, x));
  if (y == Vec3(0)) y = math::Normalized(math::ProjectOnPlane(math::kForward, x));
  Vec3 z = glm::cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// Bullet breaks a constraint on the impulse of one step.
void SetBreakingThreshold(JointSlot& j) {
  // The constraint has a single impulse threshold, so force and torque share the smaller limit.
  float breakAt = std::min(j.joint.breakForce, j.joint.breakTorque);
  float step = j.joint.world().clock().fixedDeltaTime;
  // Impulse is force times time: a limit of 500 with a step of 0.02 s breaks at 10. A limit that
  // is not finite means unbreakable.
  j.constraint->setBreakingImpulseThreshold(std::isfinite(breakAt) ? breakAt * step : SIMD_INFINITY);
}

}  // namespace

// The world holds a raw pointer, so the constraint leaves it before being freed. The slot keeps
// its bodies.
void PhysicsWorld::DropConstraint(JointSlot& j) {
  if (!j.constraint) return;
  bullet_->world.removeConstraint(j.constraint.get());
  j.constraint.reset();
}

// Compares the component with what was last built and, on a difference, builds the constraint
// again from the bodies' present poses.
void PhysicsWorld::SyncJoint(JointSlot& j) {
  Joint& joint = j.joint;
  if (j.broken) return;
  // Between dormant limbs nothing can change until a body wakes, which marks the joint dirty.
  if (!j.dirty && !j.constraint && j.a && j.a->dormant()) return;
  RigidBody* own = joint.GetComponent<RigidBody>();
  RigidBody* other = joint.connectedBody.Get();
  BodySlot* a = own ? own->slot_ : nullptr;
  BodySlot* b = other ? other->slot_ : nullptr;
  bool changed = j.dirty || a != j.a || b != j.b || other != j.connected || joint.anchor != j.anchor ||
                 joint.connectedAnchor != j.connectedAnchor;
  if (!changed) {
    // The break limits and the step length are not part of the comparison, so they are refreshed
    // here without rebuilding.
    if (j.constraint) SetBreakingThreshold(j);
    return;
  }
  DropConstraint(j);
  j.SetBodies(a, b);
  j.connected = other;
  j.dirty = false;
  j.anchor = joint.anchor;
  // A connected body that is set but not yet built must wait too, or the joint would be pinned to
  // the world instead.
  if (!a || !a->body || (other && (!b || !b->body)) || a == b) return;  // waits for its bodies
  if (a->dormant() || (b && b->dormant())) return;  // ... and for them to take part

  Vec3 worldAnchor = own->transform().TransformPoint(joint.anchor);
  if (joint.autoConfigureConnectedAnchor)
    joint.connectedAnchor = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
  // Copied after the automatic anchor is written, so that this write does not count as a change
  // next time.
  j.connectedAnchor = joint.connectedAnchor;
  Vec3 worldConnected = other ? other->transform().TransformPoint(joint.connectedAnchor) : joint.connectedAnchor;

  btRigidBody& bodyA = *a->body;
  // Without a connected body the joint hangs on Bullet's shared fixed body, with an identity
  // frame, so pivotB is then a world point.
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  const btTransform& xfA = bodyA.getWorldTransform();
  btTransform xfB = b ? b->body->getWorldTransform() : btTransform::getIdentity();
  // Bullet's body frame sits at the centre of mass, so the anchors go through world space. With an
  // unrotated body centred at y = 1.5, a world anchor at y = 2 gives pivotA y = 0.5.
  j.pivotA = xfA.inverse() * bt::ToBt(worldAnchor);
  j.pivotB = xfB.inverse() * bt::ToBt(worldConnected);
  // A spring needs only the pivots, which ApplySpring reads.
  if (j.spring) return;

  btTransform frameA(btMatrix3x3::getIdentity(), j.pivotA);
  if (auto* limb = dynamic_cast<CharacterJoint*>(&joint)) frameA.setBasis(JointBasis(limb->axis, limb->swingAxis));
  // The connected side is held where it is now, around the connected anchor.
  btTransform frameB = xfB.inverse() * xfA * frameA;
  frameB.setOrigin(j.pivotB);
  if (auto* limb = dynamic_cast<CharacterJoint*>(&joint)) {
    auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
    // The twist limit is symmetric, so the wider side counts: -20 and 70 degrees allow 70 either
    // way.
    float twist = std::max(std::abs(limb->lowTwistLimit), std::abs(limb->highTwistLimit));
    cone->setLimit(limb->swing1Limit * math::kDeg2Rad, limb->swing2Limit * math::kDeg2Rad, twist * math::kDeg2Rad);
    j.constraint = std::move(cone);
  } else {
    j.constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
  }
  SetBreakingThreshold(j);
  // The second argument turns off collisions between the two linked bodies.
  bullet_->world.addConstraint(j.constraint.get(), true);
  bodyA.activate(true);
  if (b) b->body->activate(true);
}

// A spring solved implicitly over the step, so that stiff grab springs stay stable.
void PhysicsWorld::ApplySpring(JointSlot& j, float step) {
  const SpringJoint* spring = j.spring;
  if (!spring || j.broken || !j.a || !j.a->body || (j.connected && (!j.b || !j.b->body))) return;
  btRigidBody& bodyA = *j.a->body;
  btRigidBody* bodyB = j.b ? j.b->body.get() : nullptr;
  btVector3 pA = bodyA.getWorldTransform() * j.pivotA;
  btVector3 pB = bodyB ? bodyB->getWorldTransform() * j.pivotB : j.pivotB;
  btVector3 d = pB - pA;
  float distance = d.length();
  float lo = std::max(0.0f, spring->minDistance);
  float hi = std::max(lo, spring->maxDistance);
  // Zero inside the slack range, positive beyond it, negative when too close. With limits 1 and 3,
  // a distance of 4 gives 1 and 0.5 gives -0.5. In the slack the damper does not act either.
  float stretch = distance - std::clamp(distance, lo, hi);
  if (stretch == 0 || distance < 1e-6f) return;
  btVector3 n = d / distance;
  btVector3 rA = pA - bodyA.getCenterOfMassPosition();
  btVector3 rB = bodyB ? pB - bodyB->getCenterOfMassPosition() : btVector3(0, 0, 0);
  // The inverse of the mass felt along n, including rotation about each centre. It is zero when
  // neither side can be moved, and there is then nothing to push.
  float inverse = bodyA.computeImpulseDenominator(pA, n) + (bodyB ? bodyB->computeImpulseDenominator(pB, n) : 0);
  if (inverse <= 0) return;
  float m = 1.0f / inverse;
  btVector3 vB = bodyB ? bodyB->getVelocityInLocalPoint(rB) : btVector3(0, 0, 0);
  float rate = (vB - bodyA.getVelocityInLocalPoint(rA)).dot(n);
  float k = std::max(0.0f, spring->spring), c = std::max(0.0f, spring->damper);
  // Spring and damper forces use the speed at the end of the step, which puts them in the divisor.
  // With m = 1, k = 100, c = 0, step 0.02, stretch 1 and rate 0, next is -2 / 1.04, about -1.92.
  // However large k grows, next tends to -stretch / step, which closes the gap without
  // overshooting.
  float next = (rate - step * k * stretch / m) / (1 + step * c / m + step * step * k / m);
  btVector3 impulse = n * ((next - rate) * m);
  bodyA.applyImpulse(-impulse, rA);
  bodyA.activate(true);
  if (bodyB) {
    bodyB->applyImpulse(impulse, rB);
    bodyB->activate(true);
  }
}

}  // namespace engine
