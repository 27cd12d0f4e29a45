/*
 * Counts the pairs each broadphase proxy is in and refuses a new one between two simulated bodies
 * once either has reached kMaxPairs. Bullet's pair callbacks raise and lower the counts, which
 * include pairs with scenery and triggers.
 */
#include "engine/physics/PairBudget.h"

namespace engine {
namespace {

bool Simulated(const btCollisionObject& o) { return !o.isStaticOrKinematicObject() && o.hasContactResponse(); }

}  // namespace

int PairBudget::PairsOf(const btBroadphaseProxy& proxy) const {
  auto found = pairs_.find(&proxy);
  return found == pairs_.end() ? 0 : found->second;
}

bool PairBudget::Allows(const btCollisionObject& a, const btBroadphaseProxy& proxyA, const btCollisionObject& b,
                        const btBroadphaseProxy& proxyB) const {
  if (!Simulated(a) || !Simulated(b)) return true;
  return PairsOf(proxyA) < kMaxPairs && PairsOf(proxyB) < kMaxPairs;
}

btBroadphasePair* PairBudget::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  ++pairs_[a];
  ++pairs_[b];
  return nullptr;
}

void* PairBudget::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher*) {
  Drop(a);
  Drop(b);
  return nullptr;
}

void PairBudget::Drop(const btBroadphaseProxy* proxy) {
  auto found = pairs_.find(proxy);
  // An entry goes when its count reaches zero, so the map holds only proxies with live pairs.
  if (found != pairs_.end() && --found->second <= 0) pairs_.erase(found);
}

}  // namespace engine
