#pragma once
// Which Bullet objects may touch: the layer collision matrix, and the rules
// that keep static scenery, a body's own parts and bodies without collision
// detection out of each other's way. Bullet asks it before pairing objects.
#include <array>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PairBudget.h"

namespace engine {

class LayerFilter final : public btOverlapFilterCallback {
 public:
  LayerFilter();

  void Ignore(int a, int b, bool ignore);
  bool Ignored(int a, int b) const;
  /// The layers that layer `layer` collides with.
  unsigned CollidesWith(int layer) const { return collides_[static_cast<size_t>(layer)]; }
  /// Whether any layer of one set collides with any layer of the other.
  bool Collides(unsigned layersA, unsigned layersB) const;
  /// Whether two Bullet objects may be paired at all.
  bool MayTouch(const btCollisionObject& a, const btCollisionObject& b) const;

  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

  /// Bounds the pairs among simulated bodies; Bullet's pair cache reports to it.
  PairBudget& budget() { return budget_; }

 private:
  std::array<unsigned, 32> collides_;
  PairBudget budget_;
};

}  // namespace engine
