// The one writer of the clock's time scale and physics step: what is held
// decides, in any order of taking and letting go, and a hold ends with its
// holder.
#include <gtest/gtest.h>

#include <cmath>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class TimeControlTest : public ::testing::Test {
 protected:
  TimeControlTest() {
    Log::SetStderr(false);
    time.SetOnChange([this] { ++changes; });
  }
  Probe* Holder(const char* name) { return world.CreateObject(name)->AddComponent<Probe>(); }

  World world;
  TimeControl& time = world.timeControl();
  const Clock& clock = world.clock();
  int changes = 0;
};

TEST_F(TimeControlTest, SlowsMultiplyAStopWinsAndEachReleaseLeavesWhatOthersHold) {
  Probe* slow = Holder("slow");
  Probe* dying = Holder("dying");
  Probe* screen = Holder("screen");
  time.Hold(*slow, "slow", {.scale = 0.5f, .pitch = 0.7f, .viewRate = 0.5f});
  time.Hold(*dying, "dying", {.scale = 0.33f, .pitch = 0.8f, .viewRate = 0.5f});
  EXPECT_FLOAT_EQ(clock.timeScale, 0.165f);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.0033f);
  EXPECT_FLOAT_EQ(time.pitch(), 0.7f);  // the lowest asked
  EXPECT_FLOAT_EQ(time.viewFactor(), 0.5f / 0.165f);

  time.Hold(*screen, "pause", {.stop = true});
  EXPECT_EQ(clock.timeScale, 0);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.0033f) << "kept for when time runs again";
  EXPECT_EQ(time.pitch(), 1);
  EXPECT_EQ(time.viewFactor(), 1);

  time.Release(*slow, "slow");
  time.Release(*slow, "slow");  // twice: nothing more
  EXPECT_EQ(clock.timeScale, 0);
  time.Release(*screen, "pause");
  EXPECT_FLOAT_EQ(clock.timeScale, 0.33f);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.0066f);
  time.Hold(*dying, "dying", {.scale = 0.5f, .pitch = 0.7f, .viewRate = 0.5f});  // the same hold, replaced
  EXPECT_FLOAT_EQ(clock.timeScale, 0.5f);
  EXPECT_EQ(time.holdCount(), 1u);
  EXPECT_EQ(changes, 6);
}

// A scene unloaded with its holders (the town left in slow motion for the
// menu) must not leave the next scene slowed: its holds end before the next
// frame's physics steps.
TEST_F(TimeControlTest, AHoldEndsWithItsHolderBeforeTheNextFrameSteps) {
  Probe* slow = Holder("slow");
  time.Hold(*slow, "slow", {.scale = 0.5f, .pitch = 0.7f});
  world.Frame(0.02f);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.01f);
  world.Destroy(&slow->object());
  world.Frame(0.02f);  // destroyed at the end of this frame
  world.Frame(0.02f);
  EXPECT_EQ(clock.timeScale, 1);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.02f);
  EXPECT_FLOAT_EQ(clock.deltaTime, 0.02f) << "the frame after runs at full speed";
  EXPECT_EQ(time.pitch(), 1);
  EXPECT_EQ(time.holdCount(), 0u);
  EXPECT_EQ(changes, 2);
}

TEST_F(TimeControlTest, TheBaseValuesMultiplyWhatIsHeldAndANewGameRestoresThem) {
  Probe* slow = Holder("slow");
  Time::SetTimeScale(2);  // the console's set Time.timeScale
  Time::SetFixedDeltaTime(0.01f);
  time.Hold(*slow, "slow", {.scale = 0.5f});
  EXPECT_FLOAT_EQ(clock.timeScale, 1);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.005f);
  time.ReleaseAll();
  EXPECT_EQ(clock.timeScale, 1);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime, 0.02f);
}

TEST_F(TimeControlTest, AHoldThatWouldStopOrBreakTimeBySlowingIsRefused) {
  Probe* holder = Holder("bad");
  LogCapture log;
  for (float scale : {0.0f, -1.0f, std::nanf("")}) time.Hold(*holder, "slow", {.scale = scale});
  time.Hold(*holder, "slow", {.scale = 0.5f, .pitch = 0});
  EXPECT_EQ(time.holdCount(), 0u);
  EXPECT_EQ(clock.timeScale, 1);
  EXPECT_TRUE(log.Contains("time hold 'slow' refused"));
}

}  // namespace
}  // namespace engine::test
