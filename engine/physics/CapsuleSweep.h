#pragma once
// Internal to the physics module: the capsule mover's view of the world —
// sweeps of its capsule, pushing it out of overlaps, and the ground beneath.
#include <optional>

#include "engine/core/Math.h"

struct btBroadphaseProxy;

namespace engine {

class Collider;
class PhysicsWorld;
namespace physics_detail {
struct ColliderSlot;
}

struct SweepHit {
  float distance = 0;  ///< along the sweep to the first touch
  Vec3 point{0};
  Vec3 normal{0};      ///< of the surface, towards the capsule
  Collider* collider = nullptr;
};

class CapsuleSweep {
 public:
  CapsuleSweep(PhysicsWorld& physics, physics_detail::ColliderSlot& mover);

  /// The first solid the capsule centred at `from` meets moving to `to`;
  /// surfaces it moves away from or along do not count.
  std::optional<SweepHit> Sweep(Vec3 from, Vec3 to) const;
  /// A centre near `centre` where the capsule overlaps nothing solid.
  Vec3 Recover(Vec3 centre) const;
  /// The normal of the surface under a ground hit (edges report the face they belong to).
  Vec3 SurfaceNormal(const SweepHit& hit, Vec3 centre) const;

 private:
  bool Blocks(const btBroadphaseProxy* proxy) const;

  PhysicsWorld& physics_;
  physics_detail::ColliderSlot& mover_;
  unsigned layers_;
};

}  // namespace engine
