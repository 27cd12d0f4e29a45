/*
 * Translates between the scene's colliders, bodies and joints and the objects Bullet simulates.
 * BodySlot::Rebuild reads a component and its solid colliders, makes a Bullet body from them and
 * records the values it used; ConfigChanged and PartsChanged later compare the scene with that
 * record. Bullet places a body at its centre of mass, so com is the shift that ObjectPose,
 * BulletPose and the compound's children must all agree on. Placed goes the other way, from
 * Bullet's current pose back to a collider's shape.
 */
#include "engine/physics/PhysicsSlots.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/SpringJoint.h"

namespace engine::physics_detail {
namespace {

// Bullet's default sleeping thresholds (0.8 m/s) stop slowly rolling things.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;
constexpr float kFriction = 0.6f;

// Inertia of the compound about its centre of mass, in the body's axes
// (diagonal only: a close enough fit for props and vehicles).
btVector3 CompoundInertia(const btCompoundShape& compound, const std::vector<float>& masses) {
  // The masses must be in child order, and the child origins must already be relative to the
  // centre of mass.
  btVector3 total(0, 0, 0);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    float m = masses[static_cast<size_t>(i)];
    btVector3 local;
    compound.getChildShape(i)->calculateLocalInertia(m, local);
    const btTransform& t = compound.getChildTransform(i);
    const btMatrix3x3& r = t.getBasis();
    btVector3 d = t.getOrigin();
    for (int row = 0; row < 3; ++row) {
      btScalar rotated = 0;
      // The diagonal of the child's inertia after turning it into the body's axes.
      for (int k = 0; k < 3; ++k) rotated += r[row][k] * r[row][k] * local[k];
      // The parallel axis theorem: a child of mass 2 at (3,0,0) adds nothing about x and 18 about
      // y and z.
      total[row] += rotated + m * (d.length2() - d[row] * d[row]);
    }
  }
  return total;
}

}  // namespace

ColliderSlot::ColliderSlot(PhysicsWorld& p, Collider& c) : physics(p), collider(c), id(c.InstanceId()) {}

ColliderSlot* ColliderSlot::Of(const Collider& c) { return c.slot_; }
BodySlot* BodySlot::Of(const RigidBody& b) { return b.slot_; }
JointSlot* JointSlot::Of(const Joint& j) { return j.slot_; }

JointSlot::JointSlot(PhysicsWorld& p, Joint& j) : physics(p), joint(j), spring(dynamic_cast<SpringJoint*>(&j)) {}

// Leaves the old bodies' lists before joining the new ones. The tests for equal bodies keep a
// joint from being listed twice on one body, and null leaves that side unattached.
void JointSlot::SetBodies(BodySlot* newA, BodySlot* newB) {
  auto unlist = [this](BodySlot* body) {
    if (body) std::erase(body->joints, this);
  };
  unlist(a);
  if (b != a) unlist(b);
  a = newA;
  b = newB;
  if (a) a->joints.push_back(this);
  if (b && b != a) b->joints.push_back(this);
}

bool ColliderSlot::mover() const { return collider.isMover(); }

// For the mover, the object's rotation turns only the offset and not the shape.
btTransform ColliderSlot::Frame(const Pose& pose) const {
  if (!mover()) return ShapeFrame(pose, desc);
  return btTransform(btQuaternion::getIdentity(), bt::ToBt(pose.position + pose.rotation * desc.offset));
}

// The collider's own object comes first, since a collider may have one while also belonging to a
// body. Null until one of them has been built.
const btCollisionObject* ColliderSlot::bulletObject() const {
  if (object) return object.get();
  return body ? body->body.get() : nullptr;
}

PlacedShape ColliderSlot::Placed() const {
  btTransform frame;
  if (object) {
    frame = object->getWorldTransform();
  } else if (body && body->body && body->direct && childIndex == 0) {
    frame = body->body->getWorldTransform();
  } else if (body && body->body && body->compound && childIndex >= 0 &&
             childIndex < body->compound->getNumChildShapes()) {
    frame = body->body->getWorldTransform() * body->compound->getChildTransform(childIndex);
  } else {
    // Nothing in Bullet holds the shape yet, so the component's own placement is used.
    return collider.Placed();
  }
  PlacedShape placed{desc, bt::FromBt(frame.getOrigin()), bt::FromBt(frame.getRotation())};
  // The frame already includes the offset, which would otherwise be counted twice.
  placed.desc.offset = Vec3(0);
  return placed;
}

btTransform ShapeFrame(const Pose& pose, const ShapeDesc& desc) {
  return bt::ToBt(pose.position + pose.rotation * desc.offset, pose.rotation);
}

bool BodySlot::ConfigChanged() const {
  const RigidBody& rb = component;
  return rb.mass != mass || rb.isKinematic != kinematic || rb.detectCollisions != detect ||
         rb.useGravity != gravity ||
         (rb.collisionDetectionMode == CollisionDetectionMode::Continuous) != continuous ||
         rb.centerOfMass_ != comOverride;
}

// With moved false the recorded relative poses are reused, and only a change of shape is looked
// for. The relative pose is worked out as in Rebuild; if the two differed, unchanged parts would
// look changed.
bool BodySlot::PartsChanged(const Pose& objectPose, bool moved) const {
  const Transform& own = component.transform();
  for (const ColliderSlot* s : solids) {
    const Collider& c = s->collider;
    const Transform& t = c.transform();
    Pose rel = !moved     ? s->pose
               : &t == &own ? Pose{Vec3(0), math::Identity(), objectPose.scale}
                            : RelativePose(t, own, objectPose.scale);
    if (rel != s->pose || c.Describe(rel.scale) != s->desc) return true;
  }
  return false;
}

// A single number that covers the transforms of the body and of its solids; colliders on the
// body's own object share its transform and are not read again.
uint64_t BodySlot::PartsStamp() const {
  const Transform& own = component.transform();
  uint64_t stamp = own.ChainStamp();
  for (const ColliderSlot* s : solids)
    if (const Transform& t = s->collider.transform(); &t != &own) stamp = std::max(stamp, t.ChainStamp());
  return stamp;
}

// The inverse of BulletPose. With com (0,0.5,0) and an unrotated body at y = 2, the object is at y
// = 1.5. Bullet keeps no scale, so the recorded one is returned.
Pose BodySlot::ObjectPose(const btTransform& t) const {
  Quat r = bt::FromBt(t.getRotation());
  return {bt::FromBt(t.getOrigin()) - r * com, r, pose.scale};
}

btTransform BodySlot::BulletPose(const Pose& objectPose) const {
  return bt::ToBt(objectPose.position + objectPose.rotation * com, objectPose.rotation);
}

// The steps depend on each other: the parts' frames give the centre of mass, which places the
// compound's children, which give the inertia, which the new body needs at construction.
void BodySlot::Rebuild(btDiscreteDynamicsWorld& world, Vec3 worldGravity) {
  RigidBody& rb = component;
  const Transform& own = rb.transform();
  stamp = PartsStamp();
  pose = WorldPose(own);
  underBody = own.parent() && own.parent()->object().GetComponentInParent<RigidBody>();
  mass = rb.mass;
  kinematic = rb.isKinematic;
  detect = rb.detectCollisions;
  gravity = rb.useGravity;
  continuous = rb.collisionDetectionMode == CollisionDetectionMode::Continuous;
  comOverride = rb.centerOfMass_;
  drag = angularDrag = -1;  // damping is set before the next step

  // The parts, placed on the body; the centre of mass weighs them by volume.
  compound = std::make_unique<btCompoundShape>(solids.size() > 4);
  layers = 0;
  std::vector<btTransform> frames;
  std::vector<float> volumes;
  Vec3 weighted(0);
  float totalVolume = 0;
  for (ColliderSlot* s : solids) {
    const Collider& c = s->collider;
    const Transform& t = c.transform();
    s->pose = &t == &own ? Pose{Vec3(0), math::Identity(), pose.scale} : RelativePose(t, own, pose.scale);
    ShapeDesc d = c.Describe(s->pose.scale);
    // An unchanged shape is kept when only the body around it has to be made again.
    if (d != s->desc || !s->shape) {
      s->desc = d;
      s->shape = MakeBulletShape(d);
    }
    frames.push_back(ShapeFrame(s->pose, d));
    float volume = PlacedShape{d}.Volume();
    volumes.push_back(volume);
    weighted += bt::FromBt(frames.back().getOrigin()) * volume;
    totalVolume += volume;
    layers |= 1u << c.object().layer();
  }
  // A centre set on the component wins. Otherwise volumes 1 at x = 0 and 3 at x = 4 put it at x =
  // 3, and without volume it is the object's origin.
  com = comOverride ? *comOverride : (totalVolume > 0 ? weighted / totalVolume : Vec3(0));
  std::vector<float> masses;
  for (size_t i = 0; i < solids.size(); ++i) {
    btTransform local = frames[i];
    local.setOrigin(local.getOrigin() - bt::ToBt(com));
    compound->addChildShape(local, solids[i]->shape.get());
    // Must match the order of solids, since SolidAt and Placed find a part by this index.
    solids[i]->childIndex = static_cast<int>(i);
    // Parts without volume share the mass equally, which avoids dividing by zero.
    float share = totalVolume > 0 ? volumes[i] / totalVolume : 1.0f / static_cast<float>(solids.size());
    masses.push_back(std::max(mass, 1e-6f) * share);
  }

  // Bullet takes zero mass as immovable, so a dynamic body gets at least a tiny mass.
  float m = kinematic ? 0.0f : std::max(mass, 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    inertia = solids.empty() ? btVector3(1, 1, 1) * (0.1f * m) : CompoundInertia(*compound, masses);
    // Bullet reads zero inertia about an axis as unable to turn about it, so each axis has a
    // floor.
    inertia.setMax(btVector3(1, 1, 1) * (1e-6f * m));
  }

  // A single part at the centre of mass needs no compound (and keeps Bullet's
  // swept collision, which works on convex shapes only).
  direct = solids.size() == 1 && compound->getChildTransform(0).getOrigin().length2() < 1e-12f &&
           compound->getChildTransform(0).getRotation().getAngle() < 1e-4f;
  btCollisionShape* shape = direct ? solids[0]->shape.get() : compound.get();
  // The world points at the old body, which is freed when the new one replaces it below.
  if (body && body->isInWorld()) world.removeRigidBody(body.get());
  btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, shape, inertia);
  info.m_friction = kFriction;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  body = std::make_unique<btRigidBody>(info);
  // A body of one collider points straight at it, which saves the contact
  // tracker a lookup per touching pair.
  body->setUserPointer(direct ? static_cast<void*>(solids[0]) : this);
  // Tells SlotOf which type the user pointer has, so both must be chosen by the same condition.
  body->setUserIndex(direct ? kColliderObject : kBodyObject);
  body->setUserIndex2(detect ? 0 : kNoContacts);
  body->setUserIndex3(ownerId);
  if (kinematic) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  // Set before the body is added, because addRigidBody would otherwise give it the world's
  // gravity.
  if (kinematic || !gravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (continuous && !solids.empty()) {
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // Half the thinnest side, at least 0.01. At 0.1, moving more than 0.05 in a step starts the
    // sweep, with a sphere of radius 0.08 that fits inside the body.
    float smallest = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
    body->setCcdMotionThreshold(smallest * 0.5f);
    body->setCcdSweptSphereRadius(smallest * 0.8f);
  }
  btTransform xf = BulletPose(pose);
  body->setWorldTransform(xf);
  // The interpolation pose is set as well, so that the body does not appear to have travelled here
  // from the origin.
  body->setInterpolationWorldTransform(xf);
  if (!kinematic) {
    body->setLinearVelocity(bt::ToBt(rb.velocity));
    body->setAngularVelocity(bt::ToBt(rb.angularVelocity));
  }
  velocity = rb.velocity;
  angularVelocity = rb.angularVelocity;
  // The layer bits become the filter group, which the queries test against their masks. A dormant
  // body is built but stays outside the world.
  if (!dormant()) world.addRigidBody(body.get(), static_cast<int>(layers), -1);
  // Comes after adding, so that this value is the one that stays.
  body->setGravity(kinematic || !gravity ? btVector3(0, 0, 0) : bt::ToBt(worldGravity));
  wasActive = true;
  dirty = false;
}

}  // namespace engine::physics_detail
