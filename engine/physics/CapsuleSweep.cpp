/*
 * Answers the moving capsule's questions to the Bullet world: how far it can travel, how to get
 * out of what it overlaps, and which face lies under a touch point. Sweeps and overlap tests go
 * through one shared filter and hold the capsule unrotated. The layer mask is taken once at
 * construction, so later changes to the layer filter are not seen by an existing object.
 */
#include "engine/physics/CapsuleSweep.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerFilter.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// Gives two different Bullet callback types the same filter by deriving from whichever is passed
// as Base. It keeps a reference to the sweep, so a callback must not outlive it.
template <class Base>
class MoverFilter : public Base {
 public:
  explicit MoverFilter(const CapsuleSweep& sweep, bool (CapsuleSweep::*blocks)(const btBroadphaseProxy*) const)
      : sweep_(sweep), blocks_(blocks) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return (sweep_.*blocks_)(proxy); }

 private:
  const CapsuleSweep& sweep_;
  bool (CapsuleSweep::*blocks_)(const btBroadphaseProxy*) const;
};

}  // namespace

CapsuleSweep::CapsuleSweep(PhysicsWorld& physics, ColliderSlot& mover)
    : physics_(physics), mover_(mover), layers_(physics.filter_->CollidesWith(mover.layer)) {}

// Replaces Bullet's own group and mask test: the capsule itself, objects without contact response
// and those flagged kNoContacts never block, and the rest block only if their group is in the
// mover's layers.
bool CapsuleSweep::Blocks(const btBroadphaseProxy* proxy) const {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return o && o != mover_.object.get() && o->hasContactResponse() && !(o->getUserIndex2() & kNoContacts) &&
         (static_cast<unsigned>(proxy->m_collisionFilterGroup) & layers_);
}

std::optional<SweepHit> CapsuleSweep::Sweep(Vec3 from, Vec3 to) const {
  Vec3 delta = to - from;
  float length = glm::length(delta);
  if (length < 1e-6f) return std::nullopt;
  Vec3 dir = delta / length;

  struct Nearest final : MoverFilter<btCollisionWorld::ConvexResultCallback> {
    using MoverFilter::MoverFilter;
    Vec3 dir{0};
    std::optional<SweepHit> hit;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      Vec3 normal = math::Normalized(bt::FromBt(n));
      // Touching a surface while moving away from or along it does not stop the move.
      if (glm::dot(normal, dir) > -1e-3f || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      // For a compound shape Bullet passes the child's index in m_triangleIndex; a hit without
      // shape info gives -1.
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderSlot* s = SlotOf(r.m_hitCollisionObject, child);
      if (!s) return m_closestHitFraction;
      // Narrowed only once a hit is accepted, so an ignored surface cannot hide a blocking one
      // farther along the path.
      m_closestHitFraction = r.m_hitFraction;
      hit = SweepHit{r.m_hitFraction, bt::FromBt(r.m_hitPointLocal), normal, &s->collider};
      return m_closestHitFraction;
    }
  } callback(*this, &CapsuleSweep::Blocks);
  callback.dir = dir;
  auto* shape = static_cast<const btConvexShape*>(mover_.shape.get());
  btTransform a(btQuaternion::getIdentity(), bt::ToBt(from)), b(btQuaternion::getIdentity(), bt::ToBt(to));
  physics_.bullet_->world.convexSweepTest(shape, a, b, callback, 0);
  // Until here `distance` holds Bullet's fraction of the path: 0.25 on a path of 2 units becomes
  // 0.5.
  if (callback.hit) callback.hit->distance *= length;
  return callback.hit;
}

Vec3 CapsuleSweep::Recover(Vec3 centre) const {
  struct Overlaps final : MoverFilter<btCollisionWorld::ContactResultCallback> {
    using MoverFilter::MoverFilter;
    const btCollisionObject* self = nullptr;
    Vec3 push{0};
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      float depth = -cp.getDistance();
      // Bullet's distance is negative when shapes overlap, so this drops separated contacts and
      // overlaps too shallow to matter.
      if (depth <= 1e-4f) return 0;
      // Bullet's normal points from the second object towards the first.
      Vec3 n = bt::FromBt(cp.m_normalWorldOnB);
      if (a->getCollisionObject() != self) n = -n;
      push += n * depth;
      return 0;
    }
  };
  btCollisionObject& self = *mover_.object;
  // contactTest reads the pose from the object itself, so the real one is moved for each try and
  // put back before returning; only the returned centre carries the result.
  btTransform saved = self.getWorldTransform();
  // Leaving one collider can push the capsule into another, hence the repeated rounds, ending
  // early once nothing pushes.
  for (int i = 0; i < 4; ++i) {
    Overlaps callback(*this, &CapsuleSweep::Blocks);
    callback.self = &self;
    self.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::ToBt(centre)));
    physics_.bullet_->world.contactTest(&self, callback);
    if (glm::length(callback.push) < 1e-4f) break;
    // Pushes from several contacts add up; the clamp limits one round to a radius.
    centre += math::ClampMagnitude(callback.push, mover_.desc.radius);
  }
  self.setWorldTransform(saved);
  return centre;
}

Vec3 CapsuleSweep::SurfaceNormal(const SweepHit& hit, Vec3 centre) const {
  // A short ray down just inside the touch point finds the face under an edge.
  Vec3 inward = math::Normalized(Vec3(centre.x - hit.point.x, 0, centre.z - hit.point.z)) * 0.01f;
  // Starting 0.05 above the point with a length of 0.1, the ray covers 0.05 to either side of it.
  Vec3 origin = hit.point + inward + Vec3(0, 0.05f, 0);
  auto ray = physics_.RayCast(origin, -math::kUp, 0.1f, layers_, QueryTriggers::Ignore);
  // A miss, or a different collider under the point, falls back to the normal of the sweep.
  if (ray && ray->collider == hit.collider) return ray->normal;
  return hit.normal;
}

}  // namespace engine
