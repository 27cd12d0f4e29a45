#pragma once
// The behaviours that receive frame calls, in the order they were enabled.
// Removal during a pass leaves a hole that is closed after the pass; behaviours
// added during a pass get their first calls in the next one.
#include <cstddef>
#include <vector>

namespace engine {

class Behaviour;

class FrameList {
 public:
  void Add(Behaviour& b);
  void Remove(Behaviour& b);
  size_t size() const { return items_.size() - holes_; }

  template <class F>
  void ForEach(F&& call) {
    size_t n = items_.size();
    ++passes_;
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = items_[i]) call(*b);
    --passes_;
    if (passes_ == 0 && holes_ > 0) Compact();
  }

 private:
  void Compact();
  std::vector<Behaviour*> items_;
  size_t holes_ = 0;
  int passes_ = 0;
};

}  // namespace engine
