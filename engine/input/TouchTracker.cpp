/*
 * Feed only queues finger events; BeginFrame then drops finished touches, applies what it can and
 * computes each touch's movement. Apply refuses an event that would hide a phase from the game,
 * and that event stays in pending_ for a later frame. Down, up and down again within one frame
 * thus shows as Began, Ended and Began over three frames, the last with a tapCount of 2 if the
 * frames are short enough.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace engine {
namespace {

// A new touch this soon after a lift, and this near it, counts as another tap.
constexpr double kMultiTapSeconds = 0.3;
constexpr float kMultiTapPixels = 50.0f;

bool IsOver(const Touch& touch) {
  return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

const Touch* FindIn(const std::vector<Touch>& touches, int fingerId) {
  for (const auto& touch : touches)
    if (touch.fingerId == fingerId) return &touch;
  return nullptr;
}

}  // namespace

void TouchTracker::Feed(int fingerId, EventKind kind, Vec2 position) {
  pending_.push_back({fingerId, kind, position});
}

void TouchTracker::BeginFrame(float deltaTime) {
  clock_ += deltaTime;
  std::erase_if(touches_, IsOver);
  // Copied after the finished touches are gone and before events move the rest, so FinishFrame can
  // measure movement against last frame's positions.
  const std::vector<Touch> before = touches_;
  for (auto& touch : touches_) touch.phase = TouchPhase::Stationary;

  // Events wait in order: once one event of a finger must wait, so do the
  // later ones of that finger.
  std::vector<int> waiting;
  std::vector<Event> kept;
  for (const auto& event : pending_) {
    bool blocked = std::find(waiting.begin(), waiting.end(), event.fingerId) != waiting.end();
    if (blocked || !Apply(event)) {
      if (!blocked) waiting.push_back(event.fingerId);
      kept.push_back(event);
    }
  }
  pending_ = std::move(kept);
  FinishFrame(before, deltaTime);
}

// Also forgets waiting events, the clock and the last tap.
void TouchTracker::Clear() { *this = TouchTracker(); }

bool TouchTracker::Apply(const Event& event) {
  Touch* touch = Find(event.fingerId);
  switch (event.kind) {
    case EventKind::Down:
      if (!touch) {
        Begin(event);
        return true;
      }
      [[fallthrough]];  // a second down of a finger on the screen is a move
    case EventKind::Move:
      if (!touch) return true;  // a finger we never saw go down: ignored
      // The finger was lifted this frame; a new down must wait until the old touch is dropped.
      if (IsOver(*touch)) return false;
      touch->position = event.position;
      return true;
    case EventKind::Up:
    case EventKind::Cancel:
      if (!touch) return true;
      // A touch that began this frame has to show Began first, so its end waits.
      if (touch->phase == TouchPhase::Began || IsOver(*touch)) return false;
      if (event.kind == EventKind::Cancel) {
        touch->phase = TouchPhase::Canceled;
        return true;
      }
      touch->phase = TouchPhase::Ended;
      touch->position = event.position;
      // Only a lift is remembered for multi-taps; a cancelled touch returned above.
      lastTapTime_ = clock_;
      lastTapPosition_ = event.position;
      lastTapCount_ = touch->tapCount;
      return true;
  }
  return true;
}

Touch* TouchTracker::Find(int fingerId) {
  for (auto& touch : touches_)
    if (touch.fingerId == fingerId) return &touch;
  return nullptr;
}

void TouchTracker::Begin(const Event& event) {
  Touch touch;
  touch.fingerId = event.fingerId;
  touch.position = event.position;
  touch.phase = TouchPhase::Began;
  bool quick = clock_ - lastTapTime_ <= kMultiTapSeconds;
  bool near = glm::length(event.position - lastTapPosition_) <= kMultiTapPixels;
  // A lift with count 1, followed 0.2 seconds later by a touch 10 pixels away, gives 2; after 0.4
  // seconds it is 1 again.
  touch.tapCount = quick && near ? lastTapCount_ + 1 : 1;
  touches_.push_back(touch);
}

void TouchTracker::FinishFrame(const std::vector<Touch>& before, float deltaTime) {
  for (auto& touch : touches_) {
    const Touch* previous = FindIn(before, touch.fingerId);
    if (touch.phase == TouchPhase::Began || !previous) {
      touch.deltaPosition = Vec2(0.0f);
      touch.deltaTime = 0.0f;
      continue;
    }
    touch.deltaPosition = touch.position - previous->position;
    touch.deltaTime = deltaTime;
    // A touch that moved and came back to its old place within the frame stays Stationary.
    if (touch.phase == TouchPhase::Stationary && touch.deltaPosition != Vec2(0.0f))
      touch.phase = TouchPhase::Moved;
  }
}

}  // namespace engine
