#include "engine/physics/CapsuleMover.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleSweep.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

ENGINE_REGISTER(CapsuleMover) {
  type.Field("height", &CapsuleMover::height)
      .Field("radius", &CapsuleMover::radius)
      .Field("slopeLimit", &CapsuleMover::slopeLimit)
      .Field("stepOffset", &CapsuleMover::stepOffset)
      .Field("skinWidth", &CapsuleMover::skinWidth)
      .Field("minMoveDistance", &CapsuleMover::minMoveDistance)
      .Field("isGrounded", &CapsuleMover::isGrounded)
      .Field("velocity", &CapsuleMover::velocity)
      .Field("collisionFlags", &CapsuleMover::collisionFlags)
      .Method("Move", &CapsuleMover::Move);
}

ShapeDesc CapsuleMover::Describe(Vec3 lossyScale) const {
  return DescribeCapsule(center, radius, height, 1, lossyScale);
}

namespace {

struct Pass {
  Vec3 centre{0};
  CollisionFlags flags = CollisionFlags::None;
  std::vector<SweepHit> hits;
  std::vector<float> travelled;  // path length before each hit
  bool steepLanding = false;  // came down on ground too steep to stand on
  bool tooHigh = false;       // came down on something higher than a step
  float length = 0;
};

class Mover {
 public:
  Mover(const CapsuleMover& m, CapsuleSweep& sweep, const ShapeDesc& shape)
      : m_(m), sweep_(sweep), walkable_(std::cos(m.slopeLimit * math::kDeg2Rad) - 1e-4f), shape_(shape) {}

  bool Walkable(Vec3 normal) const { return normal.y >= walkable_; }

  /// Moves along `delta`, stopping a skin short of what it meets.
  std::optional<SweepHit> Step(Pass& p, Vec3 delta) const {
    float length = glm::length(delta);
    if (length < 1e-6f) return std::nullopt;
    Vec3 dir = delta / length;
    auto hit = sweep_.Sweep(p.centre, p.centre + dir * (length + m_.skinWidth));
    float travel = hit ? std::clamp(hit->distance - m_.skinWidth, 0.0f, length) : length;
    p.centre += dir * travel;
    p.length += travel;
    if (hit) {
      p.hits.push_back(*hit);
      p.travelled.push_back(p.length);
    }
    return hit;
  }

  Pass Run(Vec3 start, Vec3 motion, float lift) const {
    Pass p;
    p.centre = start;
    float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
    // Up: the jump, or the lift that lets it step onto a ledge.
    float risen = 0;
    if (up + lift > 0) {
      Vec3 before = p.centre;
      if (Step(p, Vec3(0, up + lift, 0)) && up > 0) p.flags |= CollisionFlags::Above;
      risen = p.centre.y - before.y;
    }
    // Sideways, sliding along what it meets.
    Vec3 wanted(motion.x, 0, motion.z);
    Vec3 remaining = wanted;
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-5f; ++i) {
      Vec3 before = p.centre;
      auto hit = Step(p, remaining);
      if (!hit) break;
      p.flags |= CollisionFlags::Sides;
      Vec3 n = hit->normal;
      if (!Walkable(n)) n = math::Normalized(Vec3(n.x, 0, n.z));  // walls do not lift it
      if (n == Vec3(0)) break;
      Vec3 left = remaining - (p.centre - before);
      remaining = left - n * glm::dot(left, n);
      if (glm::dot(remaining, wanted) <= 0) break;
    }
    // Down: gravity, and back down by the lift. Only the lower cap stands on things.
    float drop = down + (up > 0 ? 0 : risen);
    if (drop > 0) {
      if (auto hit = Step(p, Vec3(0, -drop, 0))) {
        bool underneath = hit->point.y <= p.centre.y - shape_.halfLength + 1e-3f;
        p.flags |= underneath ? CollisionFlags::Below : CollisionFlags::Sides;
        float feet = start.y - shape_.halfLength - shape_.radius;
        p.tooHigh = hit->point.y > feet + std::max(m_.stepOffset, 0.0f) + 1e-3f;
        p.steepLanding = !underneath || !Walkable(sweep_.SurfaceNormal(*hit, p.centre));
      }
    }
    return p;
  }

 private:
  const CapsuleMover& m_;
  CapsuleSweep& sweep_;
  float walkable_;
  const ShapeDesc& shape_;
};

}  // namespace

CollisionFlags CapsuleMover::Move(Vec3 motion) {
  ColliderSlot* slot = ColliderSlot::Of(*this);
  if (!slot) return CollisionFlags::None;
  PhysicsWorld& physics = slot->physics;
  physics.ResolvePending();
  slot = ColliderSlot::Of(*this);
  if (!slot || !slot->object) return CollisionFlags::None;
  physics.SyncCollider(*slot);  // a teleport or a new size since the last move

  Transform& t = transform();
  Vec3 origin = t.position();
  Vec3 start = bt::FromBt(slot->object->getWorldTransform().getOrigin());
  if (glm::length(motion) < minMoveDistance) motion = Vec3(0);

  CapsuleSweep sweep(physics, *slot);
  Mover mover(*this, sweep, slot->desc);
  Vec3 free = sweep.Recover(start);
  Pass pass = mover.Run(free, motion, 0);
  // Blocked while walking on the ground: try stepping up. The step counts only
  // if it climbs onto something no higher than a step, and not onto ground too
  // steep to stand on.
  bool horizontal = motion.x != 0 || motion.z != 0;
  if (isGrounded && horizontal && motion.y <= 0 && stepOffset > 0 && Any(pass.flags & CollisionFlags::Sides)) {
    Pass stepped = mover.Run(free, motion, stepOffset);
    auto across = [&](const Pass& p) { return glm::length(Vec3(p.centre.x - free.x, 0, p.centre.z - free.z)); };
    if (stepped.centre.y > free.y + 1e-3f && across(stepped) > across(pass) + 1e-4f && !stepped.tooHigh &&
        !stepped.steepLanding)
      pass = std::move(stepped);
  }

  Vec3 moved = pass.centre - start;
  t.SetPosition(origin + moved);
  physics.SyncCollider(*slot);

  // Each collider touched is reported once, in the order they were met. The
  // calls still see the results of the previous move: this one ends after them.
  std::vector<std::pair<Ref<Collider>, size_t>> touched;
  for (size_t i = 0; i < pass.hits.size(); ++i) {
    bool seen = false;
    for (const auto& t2 : touched) seen = seen || t2.first == pass.hits[i].collider;
    if (!seen) touched.emplace_back(pass.hits[i].collider, i);
  }
  Ref<CapsuleMover> self(this);
  Vec3 direction = math::Normalized(motion);
  for (const auto& [other, i] : touched) {
    if (!self) return pass.flags;
    if (!other) continue;
    const SweepHit& h = pass.hits[i];
    CapsuleHit hit{this, other, other->attachedRigidbody(), &other->object(),
                   h.point, h.normal, direction, pass.travelled[i]};
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object().components()) receivers.emplace_back(c.get());
    for (const auto& r : receivers) {
      if (!self || !other) break;
      if (Component* c = r.Get(); c && c->isActiveAndEnabled()) c->OnCapsuleHit(hit);
    }
  }
  if (!self) return pass.flags;
  const Clock& clock = world().clock();
  float dt = clock.inPhysicsStep ? clock.fixedDeltaTime : clock.deltaTime;
  velocity = dt > 0 ? moved / dt : Vec3(0);
  collisionFlags = pass.flags;
  isGrounded = Any(pass.flags & CollisionFlags::Below);
  return pass.flags;
}

}  // namespace engine
