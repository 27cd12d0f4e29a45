// The physics step of PhysicsWorld: transforms into Bullet, one Bullet step,
// bodies back to their transforms, then contacts.
#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet damps by (1 - d)^dt per step; drag takes drag × dt of the velocity per step.
float BulletDamping(float drag, float step) {
  float keep = std::max(0.0f, 1.0f - drag * step);
  return std::clamp(1.0f - std::pow(keep, 1.0f / step), 0.0f, 1.0f);
}

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

}  // namespace

void PhysicsWorld::SyncTransforms() {
  ResolvePending();
  for (auto& b : bodies_) SyncBody(*b);
  // Slots, colliders and their objects lie apart in memory, and thousands of
  // scenery colliders are looked at each step: ask for those a few places ahead.
  const size_t n = colliders_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(colliders_[i + 8].get());
    if (i + 4 < n) __builtin_prefetch(&colliders_[i + 4]->collider);
    if (i + 2 < n) __builtin_prefetch(&colliders_[i + 2]->collider.transform());
    if (colliders_[i]->object) SyncCollider(*colliders_[i]);
  }
  ResolvePending();  // colliders that changed kind or parent
  for (auto& j : joints_) SyncJoint(*j);
}

void PhysicsWorld::PhysicsStep(float step) {
  if (step <= 0) return;
  SyncTransforms();
  BeforeStep(step);
  bullet_->world.stepSimulation(step, 0, step);
  ++stepCount_;
  AfterStep();
  contacts_->Update(bullet_->dispatcher);
  BreakJoints();
}

void PhysicsWorld::SyncBody(BodySlot& b) {
  // A dormant body waits, unmoved in Bullet, until it is woken (its pose is
  // taken afresh then).
  if (b.dormant() && !b.dirty && !b.ConfigChanged()) return;
  // Poses are worked out only when a transform of the body or its parts changed.
  uint64_t stamp = b.PartsStamp();
  bool moved = stamp != b.stamp;
  Pose now = moved ? WorldPose(b.component.transform()) : b.pose;
  if (!b.dirty && (b.ConfigChanged() || now.scale != b.pose.scale || b.PartsChanged(now, moved))) Invalidate(b);
  for (ColliderSlot* s : b.solids) {
    const Collider& c = s->collider;
    if (c.isTrigger || c.transform().parent() != s->parent) MarkPending(*s);
  }
  if (b.dirty) {
    RebuildBody(b);
    return;
  }
  b.stamp = stamp;
  if (now == b.pose) return;
  b.pose = now;
  btTransform xf = b.BulletPose(now);
  b.body->setWorldTransform(xf);
  // Kinematic bodies get their velocity from the move; others are teleported.
  if (!b.kinematic) {
    b.body->setInterpolationWorldTransform(xf);
    b.body->activate(true);
  }
  bullet_->world.updateSingleAabb(b.body.get());
}

void PhysicsWorld::SyncCollider(ColliderSlot& s) {
  Collider& c = s.collider;
  if ((c.isTrigger && !s.mover()) != s.trigger || c.transform().parent() != s.parent) {
    MarkPending(s);
    return;
  }
  uint64_t stamp = c.transform().ChainStamp();
  Pose now = stamp == s.stamp ? s.pose : WorldPose(c.transform());
  s.stamp = stamp;
  ShapeDesc desc = c.Describe(now.scale);
  bool reshaped = desc != s.desc;
  if (!reshaped && now == s.pose) return;
  if (reshaped) {
    s.desc = desc;
    s.shape = MakeBulletShape(desc);
    s.object->setCollisionShape(s.shape.get());
    bullet_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(s.object->getBroadphaseHandle(),
                                                                     &bullet_->dispatcher);
  }
  s.pose = now;
  s.object->setWorldTransform(s.Frame(now));
  s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
  bullet_->world.updateSingleAabb(s.object.get());
  // Moved scenery wakes what rests against it. From its first move on it is
  // moving scenery (a walker's capsule, a door), which Bullet itself keeps
  // waking what it touches for: no search around it at every move.
  if (s.object->isStaticObject() && !s.trigger) {
    WakeNear(*s.object);
    int flags = s.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    s.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    s.object->forceActivationState(DISABLE_DEACTIVATION);
    s.object->setUserIndex2(s.object->getUserIndex2() | kMovedScenery);
  }
}

void PhysicsWorld::BeforeStep(float step) {
  for (auto& slot : bodies_) {
    BodySlot& b = *slot;
    RigidBody& rb = b.component;
    btRigidBody& body = *b.body;
    if (b.kinematic) {
      if (!b.dormant() && (rb.movePosition_ || rb.moveRotation_)) {
        Pose target = b.pose;
        if (rb.movePosition_) target.position = *rb.movePosition_;
        if (rb.moveRotation_) target.rotation = glm::normalize(*rb.moveRotation_);
        body.setWorldTransform(b.BulletPose(target));
        bullet_->world.updateSingleAabb(&body);
      }
      rb.force_ = rb.torque_ = Vec3(0);
      continue;
    }
    if (rb.movePosition_ || rb.moveRotation_) {
      Pose target = b.pose;
      if (rb.movePosition_) target.position = *rb.movePosition_;
      if (rb.moveRotation_) target.rotation = glm::normalize(*rb.moveRotation_);
      body.setCenterOfMassTransform(b.BulletPose(target));
      body.activate(true);
    }
    if (rb.velocity != b.velocity || rb.angularVelocity != b.angularVelocity) {
      body.setLinearVelocity(bt::ToBt(rb.velocity));
      body.setAngularVelocity(bt::ToBt(rb.angularVelocity));
      b.velocity = rb.velocity;
      b.angularVelocity = rb.angularVelocity;
      body.activate(true);
    }
    if (rb.force_ != Vec3(0) || rb.torque_ != Vec3(0)) {
      body.applyCentralForce(bt::ToBt(rb.force_));
      body.applyTorque(bt::ToBt(rb.torque_));
      rb.force_ = rb.torque_ = Vec3(0);
      body.activate(true);
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || step != b.dampingStep) {
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
      b.dampingStep = step;
      body.setDamping(BulletDamping(rb.drag, step), BulletDamping(rb.angularDrag, step));
    }
    b.preStepVelocity = b.velocity;
    b.preStepAngular = b.angularVelocity;
    b.wasActive = body.isActive();
  }
  for (auto& j : joints_)
    if (j->spring) ApplySpring(*j, step);
}

void PhysicsWorld::AfterStep() {
  // Parents first, so that a child body's pose is not moved again by its parent's.
  std::vector<std::pair<int, BodySlot*>>& moved = moved_;
  moved.clear();
  for (auto& slot : bodies_) {
    BodySlot& b = *slot;
    RigidBody& rb = b.component;
    if (b.kinematic) {
      if (rb.movePosition_ || rb.moveRotation_) moved.emplace_back(Depth(rb.transform()), &b);
      continue;
    }
    btRigidBody& body = *b.body;
    // A sleeping limb still goes back where it lies once its parent limb has moved.
    if (!body.isActive() && !b.wasActive && !b.underBody) continue;
    btVector3 w = body.getAngularVelocity();
    if (w.length() > rb.maxAngularVelocity) {
      w *= rb.maxAngularVelocity / w.length();
      body.setAngularVelocity(w);
    }
    rb.velocity = b.velocity = bt::FromBt(body.getLinearVelocity());
    rb.angularVelocity = b.angularVelocity = bt::FromBt(w);
    moved.emplace_back(Depth(rb.transform()), &b);
  }
  if (std::any_of(moved.begin(), moved.end(), [](const auto& m) { return m.first > 0; }))
    std::stable_sort(moved.begin(), moved.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, slot] : moved) {
    BodySlot& b = *slot;
    RigidBody& rb = b.component;
    Transform& t = rb.transform();
    if (b.kinematic) {
      if (rb.movePosition_) t.SetPosition(*rb.movePosition_);
      if (rb.moveRotation_) t.SetRotation(*rb.moveRotation_);
    } else {
      Pose p = b.ObjectPose(b.body->getWorldTransform());
      t.SetPositionAndRotation(p.position, p.rotation);
    }
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
    b.pose = WorldPose(t);
    b.stamp = b.PartsStamp();
    for (ColliderSlot* trigger : b.triggers) SyncCollider(*trigger);
  }
}

void PhysicsWorld::BreakJoints() {
  for (size_t i = 0; i < joints_.size(); ++i) {
    JointSlot& j = *joints_[i];
    if (!j.constraint || j.constraint->isEnabled()) continue;
    DropConstraint(j);
    j.broken = true;
    world_.Destroy(&j.joint);
  }
}

}  // namespace engine
