// Queries of PhysicsWorld: rays, segments and sphere overlaps, on Bullet's
// broadphase and shapes, with layer masks and the trigger choice.
#include <algorithm>
#include <optional>
#include <utility>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// Long enough for any town; longer rays lose precision in Bullet's hit fraction.
constexpr float kLongestRay = 10000;

// Bullet's default ray test against convex shapes (subsimplex) misplaces hits on
// large boxes by decimetres (a ground box of 2 km read 0.1–0.25 m too high); the
// GJK cast is closer but now and then misses a large thin box altogether (a
// field of 1200 m by 1 m). Boxes, the ground and most of the town, are met by an
// exact slab test instead; other convex shapes take the GJK cast.
constexpr unsigned kPreciseConvexRays = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// What a ray accepts, checked twice: Passes judges a whole Bullet object before its shape is
// tested, and Accept judges the single collider that was hit. The callers fill it by position, so
// the order of the fields matters.
struct RayFilter {
  unsigned mask;
  bool triggers;
  btVector3 origin;
  const btCollisionObject* skip = nullptr;
  btVector3 end{0, 0, 0};

  // The filter group holds the layer bits of all the solids of a body, so a pass means only that
  // some part may match. Parts on layers 0 and 3 give group 9: mask 8 passes here, and Accept then
  // refuses the part on layer 0.
  bool Passes(const btBroadphaseProxy* proxy) const {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask) && o && o != skip &&
           (triggers || o->hasContactResponse());
  }
  /// The collider of a hit, or null when it is masked out or holds the origin.
  ColliderSlot* Accept(const btCollisionWorld::LocalRayResult& r) const {
    // For a compound, Bullet reports the child index in the triangle index. With -1, SlotOf falls
    // back to the body's first solid.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* s = SlotOf(r.m_collisionObject, child);
    if (!s || !(mask & (1u << s->collider.object().layer()))) return nullptr;
    // Tested on the shape as Bullet has it placed, so a ray that starts inside a collider goes on
    // to what lies beyond.
    if (s->Placed().Contains(bt::FromBt(origin))) return nullptr;
    return s;
  }
};

// A hit as the callbacks keep it, with the normal already in world space. MakeHit turns it into a
// RaycastHit.
struct Found {
  ColliderSlot* slot;
  float fraction;
  btVector3 normal;
};

/// Where the segment from `from` to `to` enters the box, as a fraction of it,
/// with the face's world normal; none when it misses or starts inside.
std::optional<std::pair<btScalar, btVector3>> SegmentIntoBox(const btCollisionObject& o, const btBoxShape& box,
                                                             btVector3 from, btVector3 to) {
  const btTransform& pose = o.getWorldTransform();
  btTransform inverse = pose.inverse();
  // In the box's own frame its faces are aligned with the axes. d spans the whole segment, so the
  // crossing values below are fractions of it, as Bullet's hit fractions are.
  btVector3 a = inverse * from, d = inverse * to - a, half = box.getHalfExtentsWithMargin();
  btScalar enter = 0, leave = 1;
  int face = -1;
  for (int k = 0; k < 3; ++k) {
    if (btFabs(d[k]) < SIMD_EPSILON) {
      // A segment parallel to this pair of faces misses if it starts outside them. Otherwise the
      // pair sets no bound, and dividing by d[k] is avoided.
      if (a[k] < -half[k] || a[k] > half[k]) return std::nullopt;
      continue;
    }
    btScalar t0 = (-half[k] - a[k]) / d[k], t1 = (half[k] - a[k]) / d[k];
    if (t0 > t1) std::swap(t0, t1);
    // The box is entered at the last of the near crossings and left at the first of the far ones.
    // From x = -3 with d.x = 4 and half size 1, the crossings are 0.5 and 1, so the hit is at 0.5,
    // on x = -1.
    if (t0 > enter) enter = t0, face = k;
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  // No near crossing lay after the start. A start exactly on a face counts as inside too, because
  // the comparison with 0 is strict.
  if (face < 0) return std::nullopt;  // starts inside
  btVector3 normal(0, 0, 0);
  // The face that was entered looks against the direction of travel.
  normal[face] = d[face] > 0 ? -1 : 1;
  return std::make_pair(enter, pose.getBasis() * normal);
}

/// The ray callbacks' shared part: the filter, and boxes met exactly.
class FilteredRay : public btCollisionWorld::RayResultCallback {
 public:
  explicit FilteredRay(RayFilter filter) : filter_(filter) { m_flags |= kPreciseConvexRays; }
  // Bullet asks this for each object whose bounds the ray meets. A plain box is answered here and
  // then declined, so Bullet does not test it again; boxes inside a compound still go through
  // Bullet's test. The filter's origin and end must be the same points that are given to rayTest.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!filter_.Passes(proxy)) return false;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;  // Bullet's own test
    auto hit = SegmentIntoBox(*o, *static_cast<const btBoxShape*>(o->getCollisionShape()), filter_.origin, filter_.end);
    if (hit) {
      btCollisionWorld::LocalRayResult result(o, nullptr, hit->second, hit->first);
      // Bullet asks through a const call; the result is the callback's own to take.
      const_cast<FilteredRay*>(this)->addSingleResult(result, true);
    }
    return false;
  }

 protected:
  RayFilter filter_;
};

// Bullet hands over normals either in world space or in the object's frame; the latter are turned
// by the object's rotation.
btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorld) {
  return normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

class NearestRay final : public FilteredRay {
 public:
  using FilteredRay::FilteredRay;
  // Lowering the closest fraction lets Bullet skip whatever lies farther away. A refused hit
  // leaves it alone, so a masked collider does not hide the one behind it. Of two equal hits the
  // first is kept.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    ColliderSlot* s = filter_.Accept(r);
    if (!s || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 n = WorldNormal(r, normalInWorld);
    found = Found{s, r.m_hitFraction, n};
    return m_closestHitFraction;
  }
  std::optional<Found> found;
};

class EveryRay final : public FilteredRay {
 public:
  using FilteredRay::FilteredRay;
  // The closest fraction is left as it was, so Bullet keeps reporting hits along the whole ray, in
  // no order of distance.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    ColliderSlot* s = filter_.Accept(r);
    if (!s) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 n = WorldNormal(r, normalInWorld);
    found.push_back({s, r.m_hitFraction, n});
    return m_closestHitFraction;
  }
  std::vector<Found> found;
};

// Gathers the objects whose bounds touch the query box. The exact test against each shape comes
// later, in OverlapSphere.
class SphereCandidates final : public btBroadphaseAabbCallback {
 public:
  SphereCandidates(unsigned mask, bool triggers) : mask_(mask), triggers_(triggers) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if ((static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask_) && o && (triggers_ || o->hasContactResponse()))
      objects.push_back(o);
    // True asks the broadphase to go on to the next object.
    return true;
  }
  std::vector<const btCollisionObject*> objects;

 private:
  unsigned mask_;
  bool triggers_;
};

// Expects a unit direction and the same length that the ray was cast with: a fraction of 0.25 on a
// ray of 40 is a distance of 10.
RaycastHit MakeHit(const Found& f, Vec3 origin, Vec3 direction, float length) {
  RaycastHit hit;
  hit.distance = f.fraction * length;
  hit.point = origin + direction * hit.distance;
  hit.normal = math::Normalized(bt::FromBt(f.normal));
  hit.collider = &f.slot->collider;
  // A collider that is part of a body's shape takes that body. One with a Bullet object of its
  // own, such as a trigger, asks its component instead.
  hit.rigidbody = f.slot->body && !f.slot->object ? &f.slot->body->component : f.slot->collider.attachedRigidbody();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
  return hit;
}

}  // namespace

// The direction need not be of unit length. A zero direction, or a distance that is zero, negative
// or not a number, finds nothing.
std::optional<RaycastHit> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                                QueryTriggers triggers) {
  Vec3 dir = math::Normalized(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
  ResolvePending();
  // The cap also gives the default infinite distance a finite end point.
  float length = std::min(maxDistance, kLongestRay);
  bool withTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
  NearestRay callback({layerMask, withTriggers, from, nullptr, to});
  bullet_->world.rayTest(from, to, callback);
  if (!callback.found) return std::nullopt;
  return MakeHit(*callback.found, origin, dir, length);
}

// As RayCast, but it passes over the given body's Bullet object and does not see triggers,
// whatever the global setting. If that body has not been built, nothing is passed over.
std::optional<RaycastHit> PhysicsWorld::RayCastIgnoring(const RigidBody& ignore, Vec3 origin, Vec3 direction,
                                                        float maxDistance, unsigned layerMask) {
  Vec3 dir = math::Normalized(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
  ResolvePending();
  float length = std::min(maxDistance, kLongestRay);
  btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
  const btCollisionObject* own = ignore.slot_ ? ignore.slot_->body.get() : nullptr;
  NearestRay callback({layerMask, false, from, own, to});
  bullet_->world.rayTest(from, to, callback);
  if (!callback.found) return std::nullopt;
  return MakeHit(*callback.found, origin, dir, length);
}

std::vector<RaycastHit> PhysicsWorld::RayCastAll(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                                 QueryTriggers triggers) {
  Vec3 dir = math::Normalized(direction);
  if (dir == Vec3(0) || !(maxDistance > 0)) return {};
  ResolvePending();
  float length = std::min(maxDistance, kLongestRay);
  bool withTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  btVector3 from = bt::ToBt(origin), to = bt::ToBt(origin + dir * length);
  EveryRay callback({layerMask, withTriggers, from, nullptr, to});
  bullet_->world.rayTest(from, to, callback);
  // Sorted nearest first; hits at equal fractions keep the order in which Bullet reported them.
  std::stable_sort(callback.found.begin(), callback.found.end(),
                   [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> hits;
  for (const Found& f : callback.found) hits.push_back(MakeHit(f, origin, dir, length));
  return hits;
}

// RayCast normalizes the difference, so the length is passed on as the distance limit. A segment
// of no length finds nothing, and one beyond kLongestRay is tested only up to that length.
std::optional<RaycastHit> PhysicsWorld::LineCast(Vec3 from, Vec3 to, unsigned layerMask, QueryTriggers triggers) {
  float length = glm::length(to - from);
  if (length <= 0) return std::nullopt;
  return RayCast(from, to - from, length, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, unsigned layerMask,
                                                   QueryTriggers triggers) {
  ResolvePending();
  bool withTriggers = triggers == QueryTriggers::Collide || (triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
  // A negative radius is treated as zero, which tests a single point.
  radius = std::max(radius, 0.0f);
  SphereCandidates candidates(layerMask, withTriggers);
  btVector3 c = bt::ToBt(centre), r(radius, radius, radius);
  bullet_->broadphase.aabbTest(c - r, c + r, candidates);
  std::vector<Collider*> result;
  // The candidates were chosen by bounds and by the object's combined layers, so each collider is
  // checked again for its own layer and its real shape.
  auto consider = [&](const ColliderSlot* s) {
    if (s && (layerMask & (1u << s->collider.object().layer())) && s->Placed().OverlapsSphere(centre, radius))
      result.push_back(&s->collider);
  };
  for (const btCollisionObject* o : candidates.objects) {
    if (o->getUserIndex() == kColliderObject) {
      consider(SlotOf(o, -1));
    } else if (o->getUserIndex() == kBodyObject) {
      // A compound body stands for several colliders, and each solid is judged separately. A body
      // that points straight at its only collider takes the branch above.
      for (const ColliderSlot* s : static_cast<const BodySlot*>(o->getUserPointer())->solids) consider(s);
    }
  }
  return result;
}

}  // namespace engine
