#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlots.h"

namespace engine {

using namespace physics_detail;

namespace {
// Points closer than this count as touching for collisions (Bullet keeps
// points a little apart in its manifolds); triggers need a real overlap.
constexpr float kContactOffset = 0.01f;

// Velocity at a world point is v + w x r: a spin of (0, 0, 2) adds (0, 2, 0) at a point 1 along x
// from the centre. A fresh pair uses the velocities saved before the step, because the solver has
// already changed the current ones. A collider without a body gives zero.
Vec3 PointVelocity(const ColliderSlot* slot, Vec3 point, bool fresh) {
  if (!slot || !slot->body || !slot->body->body) return Vec3(0);
  const BodySlot& b = *slot->body;
  Vec3 centre = bt::FromBt(b.body->getCenterOfMassPosition());
  Vec3 v = fresh ? b.preStepVelocity : bt::FromBt(b.body->getLinearVelocity());
  Vec3 w = fresh ? b.preStepAngular : bt::FromBt(b.body->getAngularVelocity());
  return v + glm::cross(w, point - centre);
}

bool KeyLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) { return a0 != a1 ? a0 < a1 : b0 < b1; }
}  // namespace

ContactTracker::ContactTracker() {
  index_.max_load_factor(0.5f);
  index_.reserve(1024);
}

void ContactTracker::Update(btDispatcher& dispatcher) {
  ++update_;
  touched_.clear();
  // Bullet's manifolds come in a deterministic order, which the calls keep.
  int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o0->isActive() && !o1->isActive()) continue;  // asleep: the pair keeps its state
    bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    float threshold = trigger ? 0.0f : kContactOffset;
    // Only compounds have several colliders behind one Bullet object.
    ColliderSlot* single0 = o0->getUserIndex() == kColliderObject ? SlotOf(o0, -1) : nullptr;
    ColliderSlot* single1 = o1->getUserIndex() == kColliderObject ? SlotOf(o1, -1) : nullptr;
    unsigned calls = trigger ? Component::kTriggerCalls : Component::kCollisionCalls;
    if (single0 && single1 && !Heard(*single0, calls) && !Heard(*single1, calls)) continue;
    ColliderSlot *last0 = nullptr, *last1 = nullptr;
    Pair* pair = nullptr;
    bool swapped = false;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = m->getContactPoint(p);
      if (point.getDistance() > threshold) continue;
      ColliderSlot* c0 = single0 ? single0 : SlotOf(o0, point.m_index0);
      ColliderSlot* c1 = single1 ? single1 : SlotOf(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0 != last0 || c1 != last1) {
        last0 = c0;
        last1 = c1;
        // A pair nobody hears is not tracked: it starts afresh once someone listens.
        pair = Heard(*c0, calls) || Heard(*c1, calls) ? &Find(*c0, *c1, swapped) : nullptr;
        if (pair) pair->trigger = trigger;
      }
      if (pair && !trigger) AddPoint(*pair, swapped, *o0, *o1, point);
    }
  }

  events_.clear();
  for (uint32_t i : touched_) {
    events_.push_back({pairs_[i].fresh ? Call::Enter : Call::Stay, i});
    pairs_[i].fresh = false;
  }
  // Pairs no longer touching end (triggers say so), unless both sides sleep.
  size_t firstExit = events_.size();
  for (uint32_t i = 0; i < pairs_.size(); ++i) {
    Pair& pair = pairs_[i];
    if (pair.seen == update_ || (pair.a && pair.b && Sleeping(pair))) continue;
    pair.dropped = anyDropped_ = true;
    if (pair.trigger) events_.push_back({Call::Exit, i});
  }
  std::sort(events_.begin() + static_cast<long>(firstExit), events_.end(), [&](const Event& x, const Event& y) {
    const PairKey &kx = pairs_[x.pair].key, &ky = pairs_[y.pair].key;
    return KeyLess(kx.a, kx.b, ky.a, ky.b);
  });

  // Calls may switch objects off or destroy things: pairs dropped meanwhile
  // are only marked, and each event checks first.
  std::vector<Event> events;
  events.swap(events_);
  std::vector<Gone> gone;
  gone.swap(gone_);
  delivering_ = true;
  // Contacts that ended as one side left come first: they ended before this step.
  for (const Gone& g : gone)
    if (g.stays && g.left) DeliverTrigger(Call::Exit, *g.stays, *g.left);
  for (const Event& e : events) Deliver(e);
  delivering_ = false;
  events.clear();
  events_.swap(events);
  RemoveDropped();
}

ContactTracker::Pair& ContactTracker::Find(ColliderSlot& c0, ColliderSlot& c1, bool& swapped) {
  // One key serves both orders: ids 9 and 4 give {4, 9} with swapped true, and a is then c1.
  swapped = c1.id < c0.id;
  ColliderSlot& a = swapped ? c1 : c0;
  ColliderSlot& b = swapped ? c0 : c1;
  PairKey key{a.id, b.id};
  // The index offered is the one emplace_back is about to fill; a known key keeps its own. Growing
  // pairs_ may move its elements, so a reference from an earlier Find must not be used after this.
  auto [found, inserted] = index_.try_emplace(key, static_cast<uint32_t>(pairs_.size()));
  uint32_t i = found->second;
  if (inserted) {
    pairs_.emplace_back();
    pairs_.back().key = key;
    pairs_.back().a = &a.collider;
    pairs_.back().b = &b.collider;
  }
  Pair& pair = pairs_[i];
  if (pair.seen != update_) {
    pair.seen = update_;
    pair.contactCount = 0;
    touched_.push_back(i);
  }
  return pair;
}

void ContactTracker::AddPoint(Pair& pair, bool swapped, const btCollisionObject& o0, const btCollisionObject& o1,
                              const btManifoldPoint& point) {
  if (pair.contactCount >= kMaxContacts) return;
  // Bullet's normal points from object 1 towards object 0.
  Vec3 onA = bt::FromBt(swapped ? point.m_positionWorldOnB : point.m_positionWorldOnA);
  // The stored normal must point towards a. Bullet's already does when a is object 0, and is
  // negated when the pair is swapped.
  Vec3 normal = bt::FromBt(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
  if (pair.contactCount == 0) {
    Vec3 v0 = PointVelocity(SlotOf(&o0, point.m_index0), onA, pair.fresh);
    Vec3 v1 = PointVelocity(SlotOf(&o1, point.m_index1), onA, pair.fresh);
    pair.relativeVelocity = swapped ? v1 - v0 : v0 - v1;
  }
  pair.contacts[pair.contactCount++] = {onA, normal, point.getDistance(), pair.a.Get(), pair.b.Get()};
}

// Only a negative answer is cached, per kind of call, and it holds while the body and both counts
// of added components stay the same. A positive answer is searched for again each time.
bool ContactTracker::Heard(ColliderSlot& slot, unsigned calls) {
  const SceneObject& own = slot.collider.object();
  const SceneObject* body = slot.body ? &slot.body->component.object() : nullptr;
  ColliderSlot::Unheard now{0, slot.body, own.componentsAdded(), body ? body->componentsAdded() : 0u};
  ColliderSlot::Unheard& known = slot.unheard;
  // Components only ever grow deaf; only new ones may listen again.
  bool same = known.body == now.body && known.ownAdded == now.ownAdded && known.bodyAdded == now.bodyAdded;
  if (same && (known.calls & calls) == calls) return false;
  for (const SceneObject* target : {&own, body}) {
    if (!target) continue;
    for (const auto& c : target->components())
      if (c->MayHear(calls)) return true;
  }
  // now carries no calls, so a changed body or component count discards the old negative answers
  // before this one is recorded.
  if (!same) known = now;
  known.calls |= calls;
  return false;
}

// Both references must be non-null. A collider without a slot or Bullet object counts as awake, so
// its pair can end.
bool ContactTracker::Sleeping(const Pair& pair) const {
  auto asleep = [](const Collider& c) {
    const ColliderSlot* s = ColliderSlot::Of(c);
    const btCollisionObject* o = s ? s->bulletObject() : nullptr;
    return o && !o->isActive();
  };
  return asleep(*pair.a) && asleep(*pair.b);
}

void ContactTracker::Forget(const Collider& collider) {
  uint64_t id = collider.InstanceId();
  for (Pair& pair : pairs_) {
    if (pair.key.a != id && pair.key.b != id) continue;
    if (pair.trigger && !pair.fresh && !pair.dropped) {
      const bool leftIsA = pair.key.a == id;
      gone_.push_back({leftIsA ? pair.b : pair.a, leftIsA ? pair.a : pair.b});
    }
    pair.dropped = anyDropped_ = true;
  }
  if (!delivering_) RemoveDropped();
}

// Swap-removes from the back, so that what moves down is already kept.
void ContactTracker::RemoveDropped() {
  if (!anyDropped_) return;
  anyDropped_ = false;
  // With pairs 0 to 4 and 1 and 3 dropped, pair 4 moves to place 3 and then to place 1, leaving 0,
  // 4, 2. The old key is erased before the move overwrites it.
  for (size_t i = pairs_.size(); i-- > 0;) {
    if (!pairs_[i].dropped) continue;
    index_.erase(pairs_[i].key);
    if (i + 1 != pairs_.size()) {
      pairs_[i] = std::move(pairs_.back());
      index_[pairs_[i].key] = static_cast<uint32_t>(i);
    }
    pairs_.pop_back();
  }
}

void ContactTracker::Deliver(const Event& e) {
  Pair& pair = pairs_[e.pair];
  // A pair dropped by an earlier call (its object was switched off) stays quiet.
  bool ending = e.call == Call::Exit;
  // Exit is exempt because Update marks an exiting pair as dropped before its call is made.
  if (!ending && pair.dropped) return;
  const Ref<Collider>& a = pair.a;
  const Ref<Collider>& b = pair.b;
  if (!a || !b) return;
  bool calm = pair.trigger ? DeliverTrigger(e.call, *a, *b) : DeliverCollision(e.call, *a, *b, pair, false);
  // After a destruction only what is still alive (and still paired) hears more.
  if (!calm && (!a || !b)) return;
  if (!ending && pair.dropped) return;
  if (pair.trigger) DeliverTrigger(e.call, *b, *a);
  else DeliverCollision(e.call, *b, *a, pair, true);
}

template <class F>
bool ContactTracker::ForReceivers(Collider& self, F&& call) {
  const ColliderSlot* slot = ColliderSlot::Of(self);
  RigidBody* body = slot ? (slot->body ? &slot->body->component : nullptr) : self.attachedRigidbody();
  // The body's object is left out when it is the collider's own, or its components would be called
  // twice.
  SceneObject* targets[2] = {&self.object(), body && &body->object() != &self.object() ? &body->object() : nullptr};
  uint64_t before = destroyed_;
  for (SceneObject* target : targets) {
    if (!target) continue;
    // Components may be added during the calls: walk the live list, minding its end.
    size_t count = target->components().size();
    for (size_t i = 0; i < count && i < target->components().size(); ++i) {
      Component* c = target->components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      call(*c);
      if (destroyed_ != before) return false;  // the object may be gone: stop here
    }
  }
  return true;
}

bool ContactTracker::DeliverTrigger(Call call, Collider& self, Collider& other) {
  return ForReceivers(self, [&](Component& c) {
    switch (call) {
      case Call::Enter: c.OnTriggerEnter(other); break;
      case Call::Stay: c.OnTriggerStay(other); break;
      case Call::Exit: c.OnTriggerExit(other); break;
    }
  });
}

bool ContactTracker::DeliverCollision(Call call, Collider& self, Collider& other, const Pair& pair, bool flip) {
  const ColliderSlot* slot = ColliderSlot::Of(other);
  // The scratch object is refilled for each side and reuses its contact storage, so a receiver
  // must copy what it wants to keep after the call.
  Collision& collision = scratch_;
  collision.collider = &other;
  collision.rigidbody = slot ? (slot->body ? &slot->body->component : nullptr) : other.attachedRigidbody();
  collision.object = &other.object();
  collision.relativeVelocity = flip ? -pair.relativeVelocity : pair.relativeVelocity;
  collision.contacts.assign(pair.contacts, pair.contacts + pair.contactCount);
  if (flip)
    for (ContactPoint& p : collision.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  return ForReceivers(self, [&](Component& c) {
    if (call == Call::Enter) c.OnCollisionEnter(collision);
    else c.OnCollisionStay(collision);
  });
}

}  // namespace engine
