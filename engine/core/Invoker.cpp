/*
 * Queues named method calls by due time and runs those that are due. pending_ holds the live
 * invocations by id and byOwner_ lists the ids of each component, while heap_ holds just times and
 * ids. Cancelling removes the first two records and leaves the heap entry, which RunDue drops when
 * it surfaces. Calls scheduled while RunDue is working wait in heldBack_ until it ends, so a
 * method that reschedules itself without delay cannot keep the loop going.
 */
#include "engine/core/Invoker.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Min-heap on (due, order): equal due times run in the order they were scheduled.
struct Later {
  template <class E>
  bool operator()(const E& a, const E& b) const {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
  }
};

constexpr int kMaxCatchUpsPerFrame = 10;
// Delays arrive as floats; this keeps 3 frames of 0.1 s from missing a 0.3 s delay.
constexpr double kDueTolerance = 1e-6;

}  // namespace

void Invoker::Schedule(Component& owner, std::string_view method, double due, float period) {
  const MethodInfo* m = owner.Type().FindMethod(method);
  if (!m) {
    Log::Error("cannot invoke ", owner.Type().Name(), ".", method, ": no such registered method (on ",
               owner.DebugName(), ")");
    return;
  }
  if (m->arity != 0) {
    Log::Error("cannot invoke ", owner.Type().Name(), ".", method, ": it takes arguments");
    return;
  }
  uint64_t id = nextId_++;
  pending_.emplace(id, Pending{&owner, owner.Token(), std::string(method), period});
  byOwner_[&owner].push_back(id);
  Push(id, due);
}

void Invoker::Push(uint64_t id, double due) {
  Entry e{due, nextOrder_++, id};
  if (running_) {
    heldBack_.push_back(e);
    return;
  }
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void Invoker::Forget(uint64_t id) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  auto owner = byOwner_.find(it->second.owner);
  if (owner != byOwner_.end()) {
    auto& ids = owner->second;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    if (ids.empty()) byOwner_.erase(owner);
  }
  pending_.erase(it);
}

void Invoker::Cancel(const Component& owner, std::string_view method) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  // Forget edits the owner's list and may erase it, so the loop needs a copy.
  std::vector<uint64_t> ids = it->second;
  for (uint64_t id : ids)
    if (pending_.at(id).method == method) Forget(id);
}

void Invoker::CancelAll(const Component& owner) {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  std::vector<uint64_t> ids = it->second;
  for (uint64_t id : ids) Forget(id);
}

bool Invoker::IsInvoking(const Component& owner, std::string_view method) const {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return false;
  for (uint64_t id : it->second)
    if (pending_.at(id).method == method) return true;
  return false;
}

bool Invoker::IsInvoking(const Component& owner) const { return byOwner_.count(&owner) > 0; }

void Invoker::RunDue(double now) {
  now += kDueTolerance;
  running_ = true;
  std::unordered_map<uint64_t, int> catchUps;
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Entry e = heap_.back();
    heap_.pop_back();
    auto it = pending_.find(e.id);
    if (it == pending_.end()) continue;  // cancelled
    Pending& p = it->second;
    // The token outlives the component, so this can be asked before the owner pointer is touched.
    if (!p.token->alive) {
      Forget(e.id);
      continue;
    }
    Component* owner = p.owner;
    // Copied because Forget destroys the record behind p, either below or when the method cancels
    // itself.
    std::string method = p.method;
    float period = p.period;
    // A repeat is requeued before its call under the same id, so cancelling it from inside the
    // method still works: the new entry finds no record.
    if (period > 0) {
      // Catch up on missed periods within reason, then drop the backlog.
      double next = e.due + period;
      // With a period of 0.5, due at 1 and now at 9, calls run for 1, 1.5 and so on to 5.5; the
      // tenth finds 6 still overdue and moves the next to 9.5.
      if (next <= now && ++catchUps[e.id] >= kMaxCatchUpsPerFrame) next = now + period;
      Entry again{next, nextOrder_++, e.id};
      if (next <= now) {
        heap_.push_back(again);
        std::push_heap(heap_.begin(), heap_.end(), Later{});
      } else {
        heldBack_.push_back(again);
      }
    } else {
      // Forgotten before the call, so IsInvoking no longer counts it inside the method.
      Forget(e.id);
    }
    InvokeByName(*owner, owner->Type(), method);
  }
  running_ = false;
  for (const Entry& e : heldBack_) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
  }
  heldBack_.clear();
}

}  // namespace engine
