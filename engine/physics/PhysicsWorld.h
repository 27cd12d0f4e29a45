#pragma once
// The physics of one world: a Bullet dynamics world kept in step with the
// scene's rigid bodies, colliders and joints. It is a WorldSystem: each
// physics step it pushes moved transforms into Bullet, steps Bullet by exactly
// one fixed step, writes bodies back to their transforms and delivers trigger
// and collision calls. Attach(world) makes it on first use; the components
// attach it themselves, so a world with physics components always has one.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Pose.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class World;
class Collider;
class RigidBody;
class Joint;
class ContactTracker;
class LayerFilter;
namespace physics_detail {
struct ColliderSlot;
struct BodySlot;
struct JointSlot;
struct BulletParts;
}  // namespace physics_detail

class PhysicsWorld final : public WorldSystem {
 public:
  /// The world's physics, made (and owned by the world) on first use.
  static PhysicsWorld& Attach(World& world);
  /// The world's physics, or null if it has none yet.
  static PhysicsWorld* Of(const World& world);

  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }

  Vec3 gravity() const { return gravity_; }
  /// Changes gravity for every body, sleeping ones included (they keep sleeping).
  void SetGravity(Vec3 gravity);
  /// Layers a and b stop (or start again) colliding and touching each other.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// Whether queries with QueryTriggers::UseGlobal see triggers.
  bool queriesHitTriggers = true;

  std::optional<RaycastHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance = kInfiniteDistance,
                                    unsigned layerMask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// The nearest solid collider along the ray that is not one of `ignore`'s own
  /// (a vehicle's wheels look for the ground under its body). Triggers are never hit.
  std::optional<RaycastHit> RayCastIgnoring(const RigidBody& ignore, Vec3 origin, Vec3 direction, float maxDistance,
                                            unsigned layerMask = kDefaultRaycastLayers);
  /// Every collider the ray passes, nearest first.
  std::vector<RaycastHit> RayCastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfiniteDistance,
                                     unsigned layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  std::optional<RaycastHit> LineCast(Vec3 from, Vec3 to, unsigned layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
  /// Every collider touching or inside the sphere.
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, unsigned layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);

  /// Pushes transforms moved since the last step into Bullet now (queries
  /// otherwise see the scene as it was at the last physics step).
  void SyncTransforms();
  /// Physics steps run so far.
  long stepCount() const { return stepCount_; }
  /// Bullet's world (for the vehicle package and benchmarks).
  btDiscreteDynamicsWorld& bullet();

  void PhysicsStep(float step) override;
  void ObjectDeactivated(SceneObject& object) override;
  void LayerChanged(SceneObject& object) override;
  void ComponentDestroyed(Component& component) override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class Joint;
  friend class CapsuleMover;
  friend class CapsuleSweep;
  friend class ContactTracker;
  friend struct physics_detail::ColliderSlot;
  friend struct physics_detail::BodySlot;
  friend struct physics_detail::JointSlot;

  explicit PhysicsWorld(World& world);
  void Join(Collider& c);
  void Leave(Collider& c);
  void Join(RigidBody& b);
  void Leave(RigidBody& b);
  void Join(Joint& j);
  void Leave(Joint& j);
  void LeaveAll(Component& c);
  /// Brings Bullet up to date with colliders, bodies and joints added or changed.
  void ResolvePending();
  void MarkPending(physics_detail::ColliderSlot& s);
  void Resolve(physics_detail::ColliderSlot& s);
  void AddStandalone(physics_detail::ColliderSlot& s, physics_detail::BodySlot* body, const Pose& pose);
  void RemoveStandalone(physics_detail::ColliderSlot& s);
  void DetachFromBody(physics_detail::ColliderSlot& s);
  /// Takes a body out of Bullet until its next rebuild (its joints too).
  void Invalidate(physics_detail::BodySlot& b);
  void RebuildBody(physics_detail::BodySlot& b);
  void SyncBody(physics_detail::BodySlot& b);
  void SyncCollider(physics_detail::ColliderSlot& s);
  void SyncJoint(physics_detail::JointSlot& j);
  void DropConstraint(physics_detail::JointSlot& j);
  void ApplySpring(physics_detail::JointSlot& j, float step);
  void BeforeStep(float step);
  void AfterStep();
  void BreakJoints();
  void WakeTouching(const btCollisionObject& object);
  /// Wakes the bodies whose boxes overlap this object's (cheaper than WakeTouching).
  void WakeNear(const btCollisionObject& object);

  World& world_;
  std::unique_ptr<LayerFilter> filter_;
  std::unique_ptr<physics_detail::BulletParts> bullet_;
  std::unique_ptr<ContactTracker> contacts_;
  std::vector<std::unique_ptr<physics_detail::ColliderSlot>> colliders_;
  std::vector<std::unique_ptr<physics_detail::BodySlot>> bodies_;
  std::vector<std::unique_ptr<physics_detail::JointSlot>> joints_;
  std::vector<physics_detail::ColliderSlot*> pending_;
  std::vector<std::pair<int, physics_detail::BodySlot*>> moved_;  // AfterStep's, kept for its capacity
  Vec3 gravity_{0, -9.81f, 0};
  long stepCount_ = 0;
  bool bodiesDirty_ = false;  // some body waits for a rebuild
  int nextOwnerId_ = 1;
};

}  // namespace engine
