#include "engine/core/FrameList.h"

#include "engine/core/Component.h"

namespace engine {

void FrameList::Add(Behaviour& b) {
  if (b.frameSlot_ >= 0) return;
  b.frameSlot_ = static_cast<int>(items_.size());
  items_.push_back(&b);
}

void FrameList::Remove(Behaviour& b) {
  if (b.frameSlot_ < 0) return;
  items_[static_cast<size_t>(b.frameSlot_)] = nullptr;
  b.frameSlot_ = -1;
  ++holes_;
  // Closing the holes is a pass over the whole list: wait until they are many,
  // so switching off or destroying thousands of behaviours stays linear.
  if (passes_ == 0 && holes_ * 2 > items_.size()) Compact();
}

void FrameList::Compact() {
  size_t out = 0;
  for (Behaviour* b : items_) {
    if (!b) continue;
    b->frameSlot_ = static_cast<int>(out);
    items_[out++] = b;
  }
  items_.resize(out);
  holes_ = 0;
}

}  // namespace engine
