#pragma once
// One digital control (a key, a mouse button, a virtual button) as the game
// sees it in a frame: held, and whether it went down or up this frame.
#include <deque>

namespace engine {

class ButtonState {
 public:
  /// Records a press or release fed since the last frame. Repeats of the
  /// current state are ignored.
  void Feed(bool down);
  /// Starts a frame: takes at most one fed change, so a press and release
  /// between two frames still show as a down frame followed by an up frame.
  void Latch();

  bool Held() const { return held_; }
  bool Down() const { return down_; }
  bool Up() const { return up_; }
  /// The state after every change fed so far.
  bool Fed() const { return pending_.empty() ? held_ : pending_.back(); }

 private:
  bool held_ = false;
  bool down_ = false;
  bool up_ = false;
  std::deque<bool> pending_;
};

}  // namespace engine
