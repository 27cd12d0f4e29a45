#pragma once
// Internal to the physics module: what Bullet holds for each collider, body and
// joint while it is simulated, and what was last given to Bullet (to see changes).
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Pose.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class Joint;
class SpringJoint;
class Transform;
class PhysicsWorld;

namespace physics_detail {

/// What the user pointer of a Bullet collision object points at: the
/// ColliderSlot of its only collider (a collider's own object, or a body of a
/// single collider), or the BodySlot of a compound body.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };
/// Bits of a collision object's second user index.
// kMovedScenery: a collider without a body that has moved; Bullet sees it as
// kinematic (so that it wakes what it touches) but it still counts as scenery.
enum ObjectFlag : int { kNoContacts = 1, kMovedScenery = 2 };

struct BodySlot;
struct JointSlot;

/// Boxes of what the game moves (walkers' capsules and triggers, doors, kinematic
/// bodies) reach ahead the way they move, so that they are not taken out and put
/// back into the tree at every step. Simulated bodies keep tight boxes: a fat box
/// there only makes more pairs for the narrow phase (a settling pile pays dearly).
class MovedFirstBroadphase final : public btDbvtBroadphase {
 public:
  static constexpr float kPrediction = 1.0f;  // of the box's half size
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    m_prediction = object && !object->isStaticOrKinematicObject() ? 0.0f : kPrediction;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  }
};

/// Bullet's world, which at each step recomputes the boxes only of the bodies
/// Bullet itself moves (awake dynamic bodies). Whatever the game moves (scenery,
/// triggers, kinematic bodies) gets its box from the physics layer as it moves.
class GameMovedWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      if (object->isActive() && !object->isStaticOrKinematicObject()) updateSingleAabb(object);
    }
  }
};

struct BulletParts {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  MovedFirstBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  GameMovedWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

struct ColliderSlot {
  PhysicsWorld& physics;
  Collider& collider;
  /// The body whose compound holds this collider's shape, or null.
  BodySlot* body = nullptr;
  int childIndex = -1;
  std::unique_ptr<btCollisionShape> shape;
  /// Own Bullet object of static colliders, triggers and the capsule mover.
  std::unique_ptr<btCollisionObject> object;
  uint64_t id;       // the collider's instance id, kept here for the contact tracker
  size_t index = 0;  // in the physics world's list
  bool pending = false;

  // As last given to Bullet.
  ShapeDesc desc;
  Pose pose;      // world pose of the object (standalone) or pose relative to the body
  bool trigger = false;
  int layer = 0;
  const Transform* parent = nullptr;
  uint64_t stamp = 0;  // the transform's chain stamp when `pose` was taken (standalone)

  /// Contact calls that no component of the collider's object or body wants,
  /// as learnt when the two objects had these many components added.
  struct Unheard {
    unsigned calls = 0;
    const BodySlot* body = nullptr;
    unsigned ownAdded = 0, bodyAdded = 0;
  } unheard;

  ColliderSlot(PhysicsWorld& p, Collider& c);
  static ColliderSlot* Of(const Collider& c);
  bool standalone() const { return object != nullptr; }
  bool mover() const;
  /// The Bullet object this collider's contacts and hits come from.
  const btCollisionObject* bulletObject() const;
  /// The shape where Bullet has it now.
  PlacedShape Placed() const;
  /// Where Bullet places the shape for an object pose (the mover stays upright).
  btTransform Frame(const Pose& pose) const;
};

struct BodySlot {
  PhysicsWorld& physics;
  RigidBody& component;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderSlot*> solids;  // in compound child order
  std::vector<ColliderSlot*> triggers;
  std::vector<JointSlot*> joints;  // the joints between this body and another
  size_t index = 0;
  int ownerId = 0;
  bool wasActive = true;
  bool direct = false;     // one part at the centre of mass: Bullet gets its shape, not a compound
  bool underBody = false;  // a parent has a body too (a ragdoll limb): written back every step
  bool dirty = true;  // rebuild before the next use
  Vec3 com{0};        // centre of mass in the object's frame (world units)
  Vec3 preStepVelocity{0};
  Vec3 preStepAngular{0};

  // As last given to Bullet.
  Pose pose;
  uint64_t stamp = 0;  // PartsStamp() when `pose` and the parts' poses were taken
  Vec3 velocity{0};
  Vec3 angularVelocity{0};
  float mass = 0;
  float drag = -1, angularDrag = -1, dampingStep = 0;
  bool kinematic = false, detect = true, gravity = true, continuous = false;
  unsigned layers = 0;
  std::optional<Vec3> comOverride;

  BodySlot(PhysicsWorld& p, RigidBody& b) : physics(p), component(b) {}
  static BodySlot* Of(const RigidBody& b);
  ColliderSlot* SolidAt(int childIndex) const {
    if (direct || childIndex < 0 || childIndex >= static_cast<int>(solids.size()))
      return solids.empty() ? nullptr : solids.front();
    return solids[static_cast<size_t>(childIndex)];
  }
  bool ConfigChanged() const;
  /// Makes the Bullet body anew from the component and its colliders and adds it.
  void Rebuild(btDiscreteDynamicsWorld& world, Vec3 gravity);
  /// Whether a solid collider's shape or place on the body changed (`moved`:
  /// whether any of their transforms may have changed since the last look).
  bool PartsChanged(const Pose& objectPose, bool moved = true) const;
  /// The greatest chain stamp of the body's and its solid colliders' transforms.
  uint64_t PartsStamp() const;
  /// Object pose from the Bullet body's pose (the body sits at the centre of mass).
  Pose ObjectPose(const btTransform& t) const;
  btTransform BulletPose(const Pose& objectPose) const;
  bool dynamic() const { return body && !kinematic; }
  /// Kinematic without contacts (a ragdoll limb while its person lives): kept
  /// out of Bullet, so it costs nothing per step and no query finds it.
  bool dormant() const { return kinematic && !detect; }
};

struct JointSlot {
  PhysicsWorld& physics;
  Joint& joint;
  SpringJoint* spring;  // the joint itself if it is a spring (applied by hand, not by Bullet)
  std::unique_ptr<btTypedConstraint> constraint;
  BodySlot* a = nullptr;
  BodySlot* b = nullptr;
  size_t index = 0;
  bool dirty = true;
  bool broken = false;
  // As last built.
  const RigidBody* connected = nullptr;
  Vec3 anchor{0}, connectedAnchor{0};
  // Spring joints: the anchors in the bodies' Bullet frames.
  btVector3 pivotA{0, 0, 0}, pivotB{0, 0, 0};

  JointSlot(PhysicsWorld& p, Joint& j);
  static JointSlot* Of(const Joint& j);
  /// Connects the joint to its bodies, keeping each body's list of joints.
  void SetBodies(BodySlot* newA, BodySlot* newB);
};

/// Where Bullet places a collider's shape for an object pose.
btTransform ShapeFrame(const Pose& pose, const ShapeDesc& desc);

/// The collider a Bullet object (and compound child index) stands for.
inline ColliderSlot* SlotOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kColliderObject: return static_cast<ColliderSlot*>(object->getUserPointer());
    case kBodyObject: return static_cast<const BodySlot*>(object->getUserPointer())->SolidAt(childIndex);
    default: return nullptr;
  }
}
inline Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  ColliderSlot* s = SlotOf(object, childIndex);
  return s ? &s->collider : nullptr;
}

}  // namespace physics_detail
}  // namespace engine
