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

void ContactTracker::Update(btDispatcher& dispatcher) {
  ++update_;
  touched_.clear();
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
    Collider *last0 = nullptr, *last1 = nullptr;
    Pair* pair = nullptr;
    bool swapped = false;
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = m->getContactPoint(p);
      if (point.getDistance() > threshold) continue;
      Collider* c0 = ColliderOf(o0, point.m_index0);
      Collider* c1 = ColliderOf(o1, point.m_index1);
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
  std::sort(touched_.begin(), touched_.end(),
            [](const Pair* x, const Pair* y) { return KeyLess(x->key.a, x->key.b, y->key.a, y->key.b); });
  for (Pair* pair : touched_) {
    events_.push_back({pair->fresh ? Call::Enter : Call::Stay, pair->key, pair->trigger, nullptr, nullptr});
    pair->fresh = false;
  }
  size_t firstExit = events_.size();
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& pair = it->second;
    if (pair.seen == update_ || (pair.a && pair.b && Sleeping(pair))) {
      ++it;
      continue;
    }
    if (pair.trigger) events_.push_back({Call::Exit, pair.key, true, pair.a, pair.b});
    it = pairs_.erase(it);
  }
  std::sort(events_.begin() + static_cast<long>(firstExit), events_.end(),
            [](const Event& x, const Event& y) { return KeyLess(x.key.a, x.key.b, y.key.a, y.key.b); });

  // Calls may switch objects off or destroy things: each event checks first.
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) Deliver(e);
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
  for (auto it = pairs_.begin(); it != pairs_.end();)
    it = (it->first.a == id || it->first.b == id) ? pairs_.erase(it) : std::next(it);
}

void ContactTracker::Deliver(const Event& e) {
  Ref<Collider> a = e.a, b = e.b;
  if (e.call != Call::Exit) {
    // A pair forgotten by an earlier call (its object was switched off) stays quiet.
    auto it = pairs_.find(e.key);
    if (it == pairs_.end()) return;
    a = it->second.a;
    b = it->second.b;
  }
  if (!a || !b) return;
  if (e.trigger) {
    DeliverTrigger(e.call, *a, *b);
    if (a && b && (e.call == Call::Exit || pairs_.contains(e.key))) DeliverTrigger(e.call, *b, *a);
  } else {
    DeliverCollision(e.call, *a, *b, e.key, false);
    if (a && b) DeliverCollision(e.call, *b, *a, e.key, true);
  }
}

template <class F>
void ContactTracker::ForReceivers(Collider& self, F&& call) {
  std::vector<Ref<Component>> receivers;
  receivers.swap(receivers_);
  receivers.clear();
  SceneObject& own = self.object();
  for (const auto& c : own.components()) receivers.emplace_back(c.get());
  if (RigidBody* body = self.attachedRigidbody(); body && &body->object() != &own)
    for (const auto& c : body->object().components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& r : receivers)
    if (Component* c = r.Get(); c && c->isActiveAndEnabled()) call(*c);
  receivers.clear();
  receivers_.swap(receivers);
}

void ContactTracker::DeliverTrigger(Call call, Collider& self, Collider& other) {
  Ref<Collider> keep(&other);
  ForReceivers(self, [&](Component& c) {
    if (!keep) return;
    switch (call) {
      case Call::Enter: c.OnTriggerEnter(other); break;
      case Call::Stay: c.OnTriggerStay(other); break;
      case Call::Exit: c.OnTriggerExit(other); break;
    }
  });
}

void ContactTracker::DeliverCollision(Call call, Collider& self, Collider& other, const Key& key, bool flip) {
  auto it = pairs_.find(key);
  if (it == pairs_.end()) return;
  const Pair& pair = it->second;
  Collision collision;
  collision.collider = &other;
  collision.rigidbody = other.attachedRigidbody();
  collision.object = &other.object();
  collision.relativeVelocity = flip ? -pair.relativeVelocity : pair.relativeVelocity;
  collision.contacts = pair.contacts;
  if (flip)
    for (ContactPoint& p : collision.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  Ref<Collider> keep(&other);
  ForReceivers(self, [&](Component& c) {
    if (!keep) return;
    if (call == Call::Enter) c.OnCollisionEnter(collision);
    else c.OnCollisionStay(collision);
  });
}

}  // namespace engine
