#pragma once
// Turns Bullet's contact manifolds into trigger enter/stay/exit and collision
// enter/stay calls, once per physics step per touching pair of colliders.
// Pairs of sleeping bodies keep their state quietly. A collider that leaves
// the simulation (switched off, disabled) is forgotten without calls on its
// own side, while the side that stays hears its trigger contact end with an
// exit call at the next update; a destroyed one can no longer be named, so its
// contacts end silently.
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
namespace physics_detail {
struct ColliderSlot;
}

class ContactTracker {
 public:
  ContactTracker();
  /// Reads the manifolds after a step and makes the calls.
  void Update(btDispatcher& dispatcher);
  /// Drops every pair of this collider; the other side of a trigger contact
  /// already entered hears an exit at the next update.
  void Forget(const Collider& collider);
  /// Something was destroyed: calls under way must check what they still hold.
  void NoteDestroyed() { ++destroyed_; }

 private:
  struct PairKey {
    uint64_t a = 0, b = 0;  // instance ids of the colliders, smaller first
    friend bool operator==(const PairKey&, const PairKey&) = default;
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };
  static constexpr int kMaxContacts = 4;
  struct Pair {
    PairKey key;
    long seen = -1;        // last update that found it touching
    bool trigger = false;
    bool fresh = true;     // not reported yet
    bool dropped = false;  // to be removed after this update's calls
    int contactCount = 0;
    Ref<Collider> a, b;    // a has the smaller instance id
    ContactPoint contacts[kMaxContacts];  // this update's points, as seen from a
    Vec3 relativeVelocity{0};             // of a relative to b
  };
  enum class Call { Enter, Stay, Exit };
  /// A trigger contact whose one side left the simulation.
  struct Gone {
    Ref<Collider> stays, left;
  };
  struct Event {
    Call call;
    uint32_t pair;  // index; pairs stay in place until the calls are over
  };

  Pair& Find(physics_detail::ColliderSlot& c0, physics_detail::ColliderSlot& c1, bool& swapped);
  void AddPoint(Pair& pair, bool swapped, const btCollisionObject& o0, const btCollisionObject& o1,
                const btManifoldPoint& point);
  /// Whether some component of the collider's object or body may want `calls`.
  static bool Heard(physics_detail::ColliderSlot& slot, unsigned calls);
  bool Sleeping(const Pair& pair) const;
  void Deliver(const Event& e);
  void RemoveDropped();
  bool DeliverTrigger(Call call, Collider& self, Collider& other);
  bool DeliverCollision(Call call, Collider& self, Collider& other, const Pair& pair, bool flip);
  /// Calls `call` on the active components of the collider's object and of its
  /// body's; false when something was destroyed meanwhile (the rest is skipped).
  template <class F>
  bool ForReceivers(Collider& self, F&& call);

  std::vector<Pair> pairs_;
  std::unordered_map<PairKey, uint32_t, PairKeyHash> index_;  // into pairs_
  std::vector<uint32_t> touched_;
  std::vector<Event> events_;
  std::vector<Gone> gone_;
  Collision scratch_;
  bool delivering_ = false;
  bool anyDropped_ = false;
  long update_ = 0;
  uint64_t destroyed_ = 0;
};

}  // namespace engine
