/*
 * Decides whether Bullet may pair two objects. needBroadphaseCollision reads each side's layers
 * from the proxies' filter groups, then MayTouch weighs the objects' flags, owner and kind, and
 * the pair budget has the last word. Every layer collides with every other, itself included, until
 * Ignore clears bits in the matrix.
 */
#include "engine/physics/LayerFilter.h"

#include <bit>

#include "engine/physics/PhysicsSlots.h"

namespace engine {

using namespace physics_detail;

LayerFilter::LayerFilter() { collides_.fill(~0u); }

void LayerFilter::Ignore(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // Both rows change together, so the matrix stays symmetric and Collides needs only the rows of
  // one side. Ignore(2, 5, true) clears bit 5 in row 2 and bit 2 in row 5.
  unsigned bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    collides_[static_cast<size_t>(a)] &= ~bitB;
    collides_[static_cast<size_t>(b)] &= ~bitA;
  } else {
    collides_[static_cast<size_t>(a)] |= bitB;
    collides_[static_cast<size_t>(b)] |= bitA;
  }
}

bool LayerFilter::Ignored(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (collides_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

bool LayerFilter::Collides(unsigned layersA, unsigned layersB) const {
  // Each round drops the lowest set bit: 0b0110 visits rows 1 and 2. An empty set collides with
  // nothing.
  for (unsigned rest = layersA; rest; rest &= rest - 1)
    if (collides_[static_cast<size_t>(std::countr_zero(rest))] & layersB) return true;
  return false;
}

bool LayerFilter::MayTouch(const btCollisionObject& a, const btCollisionObject& b) const {
  if ((a.getUserIndex2() | b.getUserIndex2()) & kNoContacts) return false;
  // Parts of one body never touch each other.
  if (a.getUserIndex3() != 0 && a.getUserIndex3() == b.getUserIndex3()) return false;
  bool dynamicA = !a.isStaticOrKinematicObject(), dynamicB = !b.isStaticOrKinematicObject();
  if (!dynamicA && !dynamicB) {
    // Without a dynamic body only triggers report, and only when something moves.
    // (Bullet marks kinematic bodies static too.)
    auto fixed = [](const btCollisionObject& o) {
      return (o.isStaticObject() && !o.isKinematicObject()) || (o.getUserIndex2() & kMovedScenery);
    };
    bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
    // A trigger and a kinematic body pass here; a kinematic body and a solid wall do not.
    if (!trigger || (fixed(a) && fixed(b))) return false;
  }
  return true;
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!Collides(static_cast<unsigned>(a->m_collisionFilterGroup), static_cast<unsigned>(b->m_collisionFilterGroup)))
    return false;
  auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
  auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
  if (!objectA || !objectB) return true;  // Bullet's own helpers (vehicle rays, sweeps)
  return MayTouch(*objectA, *objectB) && budget_.Allows(*objectA, *a, *objectB, *b);
}

}  // namespace engine
