#include "engine/input/ButtonState.h"

#include <cstddef>

namespace engine {
namespace {
// A stalled frame must not make a burst of clicks replay for seconds.
constexpr std::size_t kMaxPending = 16;
}  // namespace

void ButtonState::Feed(bool down) {
  if (down == Fed()) return;
  if (pending_.size() >= kMaxPending) {
    // Drop the last queued change instead of adding one: the final state is
    // the same and one press-release pair is lost.
    pending_.pop_back();
    return;
  }
  pending_.push_back(down);
}

void ButtonState::Latch() {
  down_ = up_ = false;
  if (pending_.empty()) return;
  held_ = pending_.front();
  pending_.pop_front();
  down_ = held_;
  up_ = !held_;
}

}  // namespace engine
