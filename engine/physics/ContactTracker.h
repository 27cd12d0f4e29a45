#pragma once
// Turns Bullet's contact manifolds into trigger enter/stay/exit and collision
// enter/stay calls, once per physics step per touching pair of colliders.
// Pairs of sleeping bodies keep their state quietly; a collider that leaves
// the simulation is forgotten without exit calls.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class btDispatcher;
class btCollisionObject;
class btManifoldPoint;

namespace engine {

class Component;
class SceneObject;

class ContactTracker {
 public:
  /// Reads the manifolds after a step and makes the calls.
  void Update(btDispatcher& dispatcher);
  /// Drops every pair of this collider, silently.
  void Forget(const Collider& collider);
  size_t pairCount() const { return pairs_.size(); }

 private:
  struct Key {
    uint64_t a, b;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };
  struct Pair {
    Key key;
    Ref<Collider> a, b;  // a has the smaller instance id
    bool trigger = false;
    bool fresh = true;   // not reported yet
    long seen = -1;      // last update that found it touching
    std::vector<ContactPoint> contacts;  // this update's points, as seen from a
    Vec3 relativeVelocity{0};            // of a relative to b
  };
  enum class Call { Enter, Stay, Exit };
  struct Event {
    Call call;
    Key key;
    bool trigger;
    Ref<Collider> a, b;
  };

  Pair& Find(Collider& c0, Collider& c1, bool& swapped);
  void AddPoint(Pair& pair, bool swapped, const btCollisionObject& o0, const btCollisionObject& o1,
                const btManifoldPoint& point);
  bool Sleeping(const Pair& pair) const;
  void Deliver(const Event& e);
  void DeliverTrigger(Call call, Collider& self, Collider& other);
  void DeliverCollision(Call call, Collider& self, Collider& other, const Key& key, bool flip);
  template <class F>
  void ForReceivers(Collider& self, F&& call);

  std::unordered_map<Key, Pair, KeyHash> pairs_;
  std::vector<Pair*> touched_;
  std::vector<Event> events_;
  std::vector<Ref<Component>> receivers_;
  long update_ = 0;
};

}  // namespace engine
