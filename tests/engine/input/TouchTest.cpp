/*
 * Checks how queued finger events turn into one Touch per finger and frame. A table covers the
 * phases of a single finger: Feed turns each listed event into an Input call, a frame is started,
 * and the touch is compared with the expected one. Separate tests cover several fingers, timing,
 * tap counts and bad indices. A touch that has ended stays listed for that one frame, so it takes
 * a further frame before it is gone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/engine/input/InputFixture.h"

namespace engine::test {
namespace {

using TouchInputTest = InputTest;

struct Event {
  char kind;  // d(own), m(ove), u(p), c(ancel)
  // The defaults let a cancel be written as {'c'}, since Feed passes no position for it.
  float x = 0, y = 0;
};

struct Seen {
  TouchPhase phase;
  Vec2 position;
  // Movement since the previous frame, not since the finger went down.
  Vec2 delta;
};

// A step without events is a frame in which nothing new arrives, which is how the table checks
// Stationary and the removal of ended touches.
struct Step {
  std::vector<Event> events;  // fed before the frame starts
  std::optional<Seen> seen;   // finger 0 in that frame, or no touch at all
};

struct PhaseCase {
  const char* name;
  std::vector<Step> steps;
};

void Feed(const Event& e) {
  switch (e.kind) {
    case 'd': Input::TouchDown(0, e.x, e.y); break;
    case 'm': Input::TouchMove(0, e.x, e.y); break;
    case 'u': Input::TouchUp(0, e.x, e.y); break;
    case 'c': Input::TouchCancel(0); break;
  }
}

constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Still = TouchPhase::Stationary;
constexpr auto Ended = TouchPhase::Ended;
constexpr auto Canceled = TouchPhase::Canceled;

TEST_F(TouchInputTest, PhaseSequences) {
  // Moves within a frame are merged, but a finger shows only one phase per frame, so further downs
  // and ups wait their turn. With down, up, down fed at once, frame 1 shows Began at (0, 0), frame
  // 2 shows Ended and frame 3 shows Began at (5, 5). Stationary is judged by where the finger ends
  // up: moving from (2, 2) to (9, 9) and back gives a zero delta.
  const std::vector<PhaseCase> cases = {
      {"tap held still",
       {{{{'d', 10, 20}}, Seen{Began, {10, 20}, {0, 0}}},
        {{}, Seen{Still, {10, 20}, {0, 0}}},
        {{{'u', 10, 20}}, Seen{Ended, {10, 20}, {0, 0}}},
        {{}, std::nullopt}}},
      {"drag: moves add up within a frame, delta is this frame's movement",
       {{{{'d', 0, 0}}, Seen{Began, {0, 0}, {0, 0}}},
        {{{'m', 5, 0}, {'m', 8, 3}}, Seen{Moved, {8, 3}, {8, 3}}},
        {{}, Seen{Still, {8, 3}, {0, 0}}},
        {{{'u', 9, 3}}, Seen{Ended, {9, 3}, {1, 0}}},
        {{}, std::nullopt}}},
      {"down and move in one frame begin at the last position",
       {{{{'d', 0, 0}, {'m', 4, 4}}, Seen{Began, {4, 4}, {0, 0}}},
        {{}, Seen{Still, {4, 4}, {0, 0}}}}},
      {"down and up in one frame: one Began frame, then Ended",
       {{{{'d', 1, 1}, {'u', 2, 2}}, Seen{Began, {1, 1}, {0, 0}}},
        {{}, Seen{Ended, {2, 2}, {1, 1}}},
        {{}, std::nullopt}}},
      {"move and up in one frame end at the up position",
       {{{{'d', 0, 0}}, Seen{Began, {0, 0}, {0, 0}}},
        {{{'m', 3, 0}, {'u', 5, 0}}, Seen{Ended, {5, 0}, {5, 0}}}}},
      {"lifted and put down again: Ended, then a new Began",
       {{{{'d', 0, 0}}, Seen{Began, {0, 0}, {0, 0}}},
        {{{'u', 0, 0}, {'d', 7, 7}}, Seen{Ended, {0, 0}, {0, 0}}},
        {{}, Seen{Began, {7, 7}, {0, 0}}},
        {{}, Seen{Still, {7, 7}, {0, 0}}}}},
      {"down, up, down in one frame take three frames",
       {{{{'d', 0, 0}, {'u', 0, 0}, {'d', 5, 5}}, Seen{Began, {0, 0}, {0, 0}}},
        {{}, Seen{Ended, {0, 0}, {0, 0}}},
        {{}, Seen{Began, {5, 5}, {0, 0}}}}},
      {"moving back to the start is no movement",
       {{{{'d', 2, 2}}, Seen{Began, {2, 2}, {0, 0}}},
        {{{'m', 9, 9}, {'m', 2, 2}}, Seen{Still, {2, 2}, {0, 0}}}}},
      {"cancel ends where the finger was",
       {{{{'d', 3, 4}}, Seen{Began, {3, 4}, {0, 0}}},
        {{{'c'}}, Seen{Canceled, {3, 4}, {0, 0}}},
        {{}, std::nullopt}}},
      {"moves and ups of a finger never put down are ignored",
       {{{{'m', 1, 1}, {'u', 1, 1}}, std::nullopt},
        {{{'d', 2, 2}}, Seen{Began, {2, 2}, {0, 0}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use finger 0 and some leave it down, so without a reset the next case would start
    // with an old touch.
    Input::Reset();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      for (const auto& e : c.steps[i].events) Feed(e);
      Frame();
      const auto& seen = c.steps[i].seen;
      // Stops the test on a wrong count, since the checks below would otherwise compare against
      // the empty touch that GetTouch returns for a missing index.
      ASSERT_EQ(Input::TouchCount(), seen ? 1 : 0);
      if (!seen) continue;
      const Touch& t = Input::GetTouch(0);
      EXPECT_EQ(t.fingerId, 0);
      EXPECT_EQ(t.phase, seen->phase);
      EXPECT_EQ(t.position, seen->position);
      EXPECT_EQ(t.deltaPosition, seen->delta);
    }
  }
}

TEST_F(TouchInputTest, PositionsKeepTheBottomLeftOriginSoAnUpSwipeIsPositive) {
  Input::TouchDown(0, 200, 100);
  Frame();
  Input::TouchMove(0, 210, 700);
  Frame();
  const Touch& t = Input::GetTouch(0);
  EXPECT_EQ(t.position, Vec2(210, 700)) << "no flip to a top-left origin";
  // y grows upwards: 700 - 100 = 600 for a swipe towards the top.
  EXPECT_EQ(t.deltaPosition, Vec2(10, 600));
}

TEST_F(TouchInputTest, FingersAreListedOldestFirstAndTrackedApart) {
  Input::TouchDown(3, 10, 10);
  Frame();
  Input::TouchDown(1, 500, 10);
  Input::TouchMove(3, 20, 10);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  // Finger 3 came first and stays at index 0, although finger 1 has the lower id.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Input::TouchUp(3, 20, 10);
  // The first frame shows finger 3 as Ended and the second drops it. Finger 1 then moves to index
  // 0, so a finger has to be followed by its fingerId and not by its index.
  Frame();
  Frame();
  ASSERT_EQ(Input::Touches().size(), 1u);
  EXPECT_EQ(Input::Touches()[0].fingerId, 1);
  EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
}

TEST_F(TouchInputTest, DeltaTimeIsZeroWhenBeganThenTheFrameLength) {
  Input::TouchDown(0, 1, 1);
  Input::BeginFrame(0.02f);
  // A touch that has just begun has no earlier frame to measure from, so it reads 0 and not 0.02.
  EXPECT_EQ(Input::GetTouch(0).deltaTime, 0.0f);
  Input::BeginFrame(0.05f);
  EXPECT_EQ(Input::GetTouch(0).deltaTime, 0.05f);
}

TEST_F(TouchInputTest, QuickTapsAtOneSpotCountUp) {
  // The press and release are queued together, so the first frame shows Began, where the count is
  // read, and the second plays the release. Without that second frame the next tap would queue up
  // behind this one.
  auto tap = [](float x) {
    Input::TouchDown(0, x, 100);
    Input::TouchUp(0, x, 100);
    Frame();
    int count = Input::GetTouch(0).tapCount;
    Frame();
    return count;
  };
  EXPECT_EQ(tap(100), 1);
  EXPECT_EQ(tap(100), 2);
  // A shift of 10 still counts as the same spot, while the jump of 290 to x = 400 starts again at
  // 1.
  EXPECT_EQ(tap(110), 3);
  EXPECT_EQ(tap(400), 1) << "far away";
  // 30 frames of 1/60 second make the half second after which a tap at the same spot no longer
  // adds up.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(tap(400), 1) << "half a second later";
}

TEST_F(TouchInputTest, OutOfRangeIndexGivesAnEmptyTouchAndOneLogLine) {
  LogCapture log;
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
  // Logging is once per index: the two reads of index 0 share a line and index -1 adds the other.
  EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine::test
