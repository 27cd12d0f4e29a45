#pragma once
// Turns finger events into per-frame touches. Each phase change is seen for
// at least one frame: a finger put down and lifted between two frames shows
// Began in one frame and Ended in the next.
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class TouchTracker {
 public:
  enum class EventKind { Down, Move, Up, Cancel };

  /// Records a finger event for the next frame.
  void Feed(int fingerId, EventKind kind, Vec2 position);
  /// Starts a frame of deltaTime seconds: drops the touches that ended last
  /// frame and folds in the events fed since.
  void BeginFrame(float deltaTime);
  void Clear();

  /// The touches of this frame, oldest first.
  const std::vector<Touch>& Touches() const { return touches_; }

 private:
  struct Event {
    int fingerId;
    EventKind kind;
    Vec2 position;
  };

  /// Applies one event; false when it must wait for the next frame.
  bool Apply(const Event& event);
  Touch* Find(int fingerId);
  void Begin(const Event& event);
  void FinishFrame(const std::vector<Touch>& before, float deltaTime);

  std::vector<Touch> touches_;
  std::vector<Event> pending_;
  double clock_ = 0.0;
  // The last lifted finger, to count quick taps at one spot.
  double lastTapTime_ = -1.0e9;
  Vec2 lastTapPosition_{0.0f};
  int lastTapCount_ = 0;
};

}  // namespace engine
