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
constexpr size_t kMaxContacts = 8;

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
  pairs_.max_load_factor(0.5f);
  pairs_.reserve(1024);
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
    Collider* single0 = o0->getCollisionShape()->isCompound() ? nullptr : ColliderOf(o0, -1);
    Collider* single1 = o1->getCollisionShape()->isCompound() ? nullptr : ColliderOf(o1, -1);
    Collider *last0 = nullptr, *last1 = nullptr;
    Pair* pair = nullptr;
    bool swapped = false;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = m->getContactPoint(p);
      if (point.getDistance() > threshold) continue;
      Collider* c0 = single0 ? single0 : ColliderOf(o0, point.m_index0);
      Collider* c1 = single1 ? single1 : ColliderOf(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0 != last0 || c1 != last1) {
        pair = &Find(*c0, *c1, swapped);
        pair->trigger = trigger;
        last0 = c0;
        last1 = c1;
      }
      if (!trigger) AddPoint(*pair, swapped, *o0, *o1, point);
    }
  }

  events_.clear();
  for (Pair* pair : touched_) {
    events_.push_back({pair->fresh ? Call::Enter : Call::Stay, pair, nullptr, nullptr, pair->key});
    pair->fresh = false;
  }
  size_t firstExit = events_.size();
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& pair = it->second;
    if (pair.seen == update_ || (pair.a && pair.b && Sleeping(pair))) {
      ++it;
      continue;
    }
    if (pair.trigger) events_.push_back({Call::Exit, nullptr, pair.a, pair.b, pair.key});
    it = pairs_.erase(it);
  }
  std::sort(events_.begin() + static_cast<long>(firstExit), events_.end(),
            [](const Event& x, const Event& y) { return KeyLess(x.key.a, x.key.b, y.key.a, y.key.b); });

  // Calls may switch objects off or destroy things: pairs dropped meanwhile
  // are only marked, and each event checks first.
  std::vector<Event> events;
  events.swap(events_);
  delivering_ = true;
  for (const Event& e : events) Deliver(e);
  delivering_ = false;
  if (forgotten_ > 0)
    for (auto it = pairs_.begin(); it != pairs_.end();) it = it->second.forgotten ? pairs_.erase(it) : std::next(it);
  forgotten_ = 0;
  events.clear();
  events_.swap(events);
}

ContactTracker::Pair& ContactTracker::Find(Collider& c0, Collider& c1, bool& swapped) {
  swapped = c1.InstanceId() < c0.InstanceId();
  Collider& a = swapped ? c1 : c0;
  Collider& b = swapped ? c0 : c1;
  Key key{a.InstanceId(), b.InstanceId()};
  auto [it, inserted] = pairs_.try_emplace(key);
  Pair& pair = it->second;
  if (inserted) {
    pair.key = key;
    pair.a = &a;
    pair.b = &b;
  }
  if (pair.seen != update_) {
    pair.seen = update_;
    pair.contacts.clear();
    touched_.push_back(&pair);
  }
  return pair;
}

void ContactTracker::AddPoint(Pair& pair, bool swapped, const btCollisionObject& o0, const btCollisionObject& o1,
                              const btManifoldPoint& point) {
  if (pair.contacts.size() >= kMaxContacts) return;
  // Bullet's normal points from object 1 towards object 0.
  Vec3 onA = bt::FromBt(swapped ? point.m_positionWorldOnB : point.m_positionWorldOnA);
  Vec3 normal = bt::FromBt(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
  if (pair.contacts.empty()) {
    Vec3 v0 = PointVelocity(SlotOf(&o0, point.m_index0), onA, pair.fresh);
    Vec3 v1 = PointVelocity(SlotOf(&o1, point.m_index1), onA, pair.fresh);
    pair.relativeVelocity = swapped ? v1 - v0 : v0 - v1;
  }
  pair.contacts.push_back({onA, normal, point.getDistance(), pair.a.Get(), pair.b.Get()});
}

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
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    bool mine = it->first.a == id || it->first.b == id;
    if (mine && delivering_ && !it->second.forgotten) {
      it->second.forgotten = true;
      ++forgotten_;
    }
    it = mine && !delivering_ ? pairs_.erase(it) : std::next(it);
  }
}

void ContactTracker::Deliver(const Event& e) {
  // A pair dropped by an earlier call (its object was switched off) stays quiet.
  if (e.pair && Gone(e.pair)) return;
  const Ref<Collider>& a = e.pair ? e.pair->a : e.a;
  const Ref<Collider>& b = e.pair ? e.pair->b : e.b;
  if (!a || !b) return;
  bool calm;
  if (e.pair && !e.pair->trigger) calm = DeliverCollision(e.call, *a, *b, *e.pair, false);
  else calm = DeliverTrigger(e.call, *a, *b);
  // After a destruction only what is still alive (and still paired) hears more.
  if (!calm && (!a || !b)) return;
  if (e.pair && Gone(e.pair)) return;
  if (e.pair && !e.pair->trigger) DeliverCollision(e.call, *b, *a, *e.pair, true);
  else DeliverTrigger(e.call, *b, *a);
}

template <class F>
bool ContactTracker::ForReceivers(Collider& self, F&& call) {
  const ColliderSlot* slot = ColliderSlot::Of(self);
  RigidBody* body = slot ? (slot->body ? &slot->body->component : nullptr) : self.attachedRigidbody();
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
  Collision& collision = scratch_;
  collision.collider = &other;
  collision.rigidbody = slot ? (slot->body ? &slot->body->component : nullptr) : other.attachedRigidbody();
  collision.object = &other.object();
  collision.relativeVelocity = flip ? -pair.relativeVelocity : pair.relativeVelocity;
  collision.contacts.assign(pair.contacts.begin(), pair.contacts.end());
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
