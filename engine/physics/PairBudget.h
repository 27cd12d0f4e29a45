#pragma once
// Bounds how many simulated bodies one simulated body is paired with. Bullet
// keeps a contact manifold, a collision algorithm and solver rows for every
// pair whose boxes overlap, so a heap of bodies dropped at one spot (cash
// from a massacre, a pile of ragdolls) would cost memory and time in the
// square of its size. A body already paired with kMaxPairs others takes no
// new pair with another simulated body until some end; pairs with scenery,
// kinematic bodies and triggers are never refused, so nothing falls through
// the world or goes unseen by a trigger.
#include <unordered_map>

#include <btBulletCollisionCommon.h>

namespace engine {

class PairBudget final : public btOverlappingPairCallback {
 public:
  /// Well above what a body touches in any settled heap.
  static constexpr int kMaxPairs = 24;

  /// Whether Bullet may make a new pair of these two.
  bool Allows(const btCollisionObject& a, const btBroadphaseProxy& proxyA, const btCollisionObject& b,
              const btBroadphaseProxy& proxyB) const;
  /// Pairs the proxy is in now.
  int PairsOf(const btBroadphaseProxy& proxy) const;

  // Bullet's pair cache tells every pair it makes and ends.
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

 private:
  void Drop(const btBroadphaseProxy* proxy);

  std::unordered_map<const btBroadphaseProxy*, int> pairs_;
};

}  // namespace engine
