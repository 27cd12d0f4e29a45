#pragma once
// Named invocations: a component's registered method called by name after a
// delay, once or repeatedly. They belong to the component: they go on while its
// object is switched off and end when cancelled or when it is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
struct LifeToken;

class Invoker {
 public:
  /// Schedules `method` at game time `due`; a `period` > 0 repeats it.
  void Schedule(Component& owner, std::string_view method, double due, float period);
  void Cancel(const Component& owner, std::string_view method);
  void CancelAll(const Component& owner);
  bool IsInvoking(const Component& owner, std::string_view method) const;
  bool IsInvoking(const Component& owner) const;
  /// Calls everything due by `now`, in due order.
  void RunDue(double now);
  size_t PendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    Component* owner;
    std::shared_ptr<LifeToken> token;
    std::string method;
    float period;
  };
  struct Entry {
    double due;
    uint64_t order;
    uint64_t id;
  };
  void Push(uint64_t id, double due);
  void Forget(uint64_t id);

  std::vector<Entry> heap_;
  std::unordered_map<uint64_t, Pending> pending_;
  std::unordered_map<const Component*, std::vector<uint64_t>> byOwner_;
  std::vector<Entry> heldBack_;  // scheduled during a run: due next frame at the earliest
  uint64_t nextId_ = 1;
  uint64_t nextOrder_ = 1;
  bool running_ = false;
};

}  // namespace engine
