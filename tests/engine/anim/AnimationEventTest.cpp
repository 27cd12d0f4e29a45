/*
 * Checks when clip events call methods on the components of an animated object, by stepping the
 * world and reading the calls that EventProbe noted. A test builds a controller from JSON, runs
 * frames and compares the noted calls in order. Clip time carries on from one run to the next, so
 * later expectations depend on the steps before them.
 */
#include <gtest/gtest.h>

#include "AnimTestKit.h"

namespace engine::test {
namespace {

// A looping one-second clip with events at 0.25 and 0.75 s.
const char* kLooping = R"({"layers": [{"states": [{"name": "Loop", "clip": {"length": 1, "loop": true,
    "events": [{"time": 0.75, "function": "HitWith", "int": 3}, {"time": 0.25, "function": "Hit"}]}}]}]})";

using EventTest = AnimTest;

TEST_F(EventTest, EventsFireOncePerPassInTheFrameThatReachesTheirTime) {
  Animator* a = MakeAnimator(Controller(kLooping));
  auto* probe = a->GetComponent<EventProbe>();
  Run(0.25f, 0.125f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit"}));
  EXPECT_DOUBLE_EQ(probe->times[0], 0.25);  // the frame whose step passed 0.25

  // Clip time goes from 0.25 to 2.25, passing 0.75, 1.25, 1.75 and 2.25, which adds four calls to
  // the first Hit.
  Run(2.0f, 0.125f);  // two more passes
  EXPECT_EQ(probe->calls,
            (std::vector<std::string>{"Hit", "HitWith 3", "Hit", "HitWith 3", "Hit"}));

  // One long step over a whole pass still fires each event once, in order.
  probe->calls.clear();
  a->speed = 10;
  world.Frame(0.1f);  // 1 s of clip: 2.25 .. 3.25
  // The start of a step is exclusive and its end inclusive: the Hit at 2.25 fired in the frame
  // before, so only 2.75 and 3.25 are left for this one.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"HitWith 3", "Hit"}));
}

TEST_F(EventTest, NonLoopingClipFiresOnlyOnItsOnePassAndJumpsFireNothing) {
  Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "Once", "clip": {"length": 1,
      "events": [{"time": 0.5, "function": "Hit"}, {"time": 1, "function": "Say", "string": "done"}]}}]}]})"));
  auto* probe = a->GetComponent<EventProbe>();
  // Three times the clip's length, so an event that came round again would show up. The one at
  // time 1 sits exactly on the clip's end and must still fire.
  Run(3.0f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit", "Say done"}));

  probe->calls.clear();
  a->Play("Once", 0, 0.75f);  // past the first event
  Run(0.5f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Say done"}));
}

TEST_F(EventTest, DisabledAnimatorFiresNothingAndOneSwitchedOffByAnEventStopsAtOnce) {
  Animator* a = MakeAnimator(Controller(kLooping));
  auto* probe = a->GetComponent<EventProbe>();
  a->SetEnabled(false);
  Run(2.0f);
  EXPECT_TRUE(probe->calls.empty());

  a->SetEnabled(true);
  // The probe switches this animator off from inside Hit, while the step still has the 0.75 event
  // ahead of it.
  probe->stopOnHit = a;
  a->speed = 10;
  world.Frame(0.1f);  // passes both events, but the first switches the animator off
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit"}));
}

TEST_F(EventTest, EveryComponentWithTheMethodReceivesItsArgument) {
  Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "S", "clip": {"length": 1,
      "events": [{"time": 0.1, "function": "Scale", "float": 0.5}, {"time": 0.2, "function": "Scale", "int": 2},
                 {"time": 0.3, "function": "Missing"}, {"time": 0.4, "function": "Hit", "int": 7},
                 {"time": 0.5, "function": "HitWith"}]}}]}]})"));
  // MakeAnimator already gave the object one probe; a second shows that an event goes to both and
  // not just to the first match.
  auto* second = a->object().AddComponent<EventProbe>();
  LogCapture log;
  Run(0.6f);
  for (auto* probe : a->object().GetComponents<EventProbe>())
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Scale 0.5", "Scale 2", "Hit"}));  // Hit ignores the argument
  EXPECT_EQ(second->calls.size(), 3u);
  EXPECT_TRUE(log.Contains("animation event 'Missing' of clip 'S' on /figure: no component has that method"));
  // HitWith needs an argument and its event carries none, so the call is refused and logged, and
  // the probes note nothing for it.
  EXPECT_TRUE(log.Contains("cannot call EventProbe.HitWith"));
}

TEST_F(EventTest, WeightlessLayerFiresNoEventsButKeepsTime) {
  Animator* a = MakeAnimator(Controller(R"({"layers": [
      {"states": [{"name": "Base"}]},
      {"name": "Upper", "weight": 0, "states": [{"name": "Wave", "clip": {"length": 1, "loop": true,
          "events": [{"time": 0.5, "function": "Hit"}]}}]}]})"));
  auto* probe = a->GetComponent<EventProbe>();
  Run(1.2f);
  EXPECT_TRUE(probe->calls.empty());
  EXPECT_NEAR(a->GetCurrentStateInfo(1).normalizedTime, 1.2f, 1e-4);
  // The event at 0.5 passed unheard at weight 0 and is not made up for. From 1.2 the layer runs to
  // 1.7 and fires once, at 1.5, even with a weight as small as 0.1.
  a->SetLayerWeight(1, 0.1f);
  Run(0.5f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit"}));
}

}  // namespace
}  // namespace engine::test
