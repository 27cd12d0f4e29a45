/*
 * Runs worlds with chosen frame lengths and checks what happens in which part of a frame. Frame
 * calls come first, then invocations that are due, then late-frame calls, and sequences waiting
 * for the end of the frame resume last. Waits and delays count game time, which follows the time
 * scale and is capped per frame, so the frame lengths passed in decide when each is due. Recoil
 * and SequenceUser record what they see for the tests to compare.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::test {
namespace {

// The weapon-recoil pattern: a value is kicked in a frame call, an invocation
// due in the same frame restores it, and the late-frame call sees it restored.
class Recoil : public Behaviour {
  ENGINE_CLASS(Recoil, Behaviour)
 public:
  float kick = 0;
  float seenLate = -1;
  bool fire = false;
  void OnFrame() override {
    if (!fire) return;
    fire = false;
    kick = 5;
    // A delay of 0 makes the call due in this same frame, after the frame calls, so kick is back
    // to 0 before OnLateFrame reads it.
    Invoke("Restore", 0);
  }
  void Restore() { kick = 0; }
  void OnLateFrame() override { seenLate = kick; }
};
// Invoke looks the method up by this text. A name that is not registered only produces a logged
// error.
ENGINE_REGISTER(Recoil) { type.Method("Restore", &Recoil::Restore); }

class SequenceUser : public Behaviour {
  ENGINE_CLASS(SequenceUser, Behaviour)
 public:
  std::vector<std::string> steps;
  // StartSequence runs the body at once up to the first wait, so "start" is noted before any
  // frame. With frames of 0.1 s the first wait ends in frame 3, at 0.3 s. The next step comes in
  // frame 4, before its late call, and the last one after that late call.
  Sequence Steps() {
    steps.push_back("start");
    co_await WaitSeconds(0.25f);
    steps.push_back("after 0.25s");
    co_await WaitFrame();
    steps.push_back("next frame");
    co_await WaitEndOfFrame();
    steps.push_back("end of frame");
  }
  void OnLateFrame() override { steps.push_back("late"); }
};
ENGINE_REGISTER(SequenceUser) {}

class FrameOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  World world;
};

TEST_F(FrameOrderTest, InvocationDueThisFrameRunsAfterFrameCallsAndBeforeLateFrame) {
  auto* r = world.CreateObject("gun")->AddComponent<Recoil>();
  world.Frame(0.016f);
  r->fire = true;
  world.Frame(0.016f);
  EXPECT_EQ(r->seenLate, 0);
}

TEST_F(FrameOrderTest, PhysicsStepsFollowGameTimeAndTimeScale) {
  std::vector<std::string> journal;
  auto* p = world.CreateObject("p")->AddComponent<Probe>();
  p->journal = &journal;
  // 0.05 s holds two whole steps of 0.02 s, with 0.01 s left over.
  world.Frame(0.05f);  // two 0.02 steps due
  int steps = static_cast<int>(std::count(journal.begin(), journal.end(), "probe.OnPhysicsStep"));
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(journal.front(), "probe.OnStart");
  EXPECT_EQ(journal[1], "probe.OnPhysicsStep");

  journal.clear();
  Time::SetTimeScale(0);
  // At time scale 0 the frame adds no game time, so no step is due, while the unscaled delta still
  // shows the real 0.05 s.
  world.Frame(0.05f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "probe.OnPhysicsStep"), 0);
  EXPECT_EQ(Time::deltaTime(), 0);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.05f, 1e-6);
}

TEST_F(FrameOrderTest, FrameDeltaIsCapped) {
  // A frame of 5 s counts as 0.1 s, so one long stall cannot make game time jump.
  world.Frame(5.0f);
  EXPECT_NEAR(Time::deltaTime(), 0.1f, 1e-6);
  EXPECT_NEAR(Time::time(), 0.1f, 1e-6);
  EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(FrameOrderTest, InvocationsKeepRunningWhileTheObjectIsOffAndEndWithTheComponent) {
  SceneObject* o = world.CreateObject("walker");
  auto* p = o->AddComponent<Probe>();
  // The first hit is due at 0.1 s and then one every 0.1 s, so the 0.5 s below give 5 hits,
  // although the object is off throughout.
  p->InvokeRepeating("Hit", 0.1f, 0.1f);
  o->SetActive(false);
  for (int i = 0; i < 10; ++i) world.Frame(0.05f);  // 0.5 s
  EXPECT_EQ(p->hits, 5);
  EXPECT_TRUE(p->IsInvoking("Hit"));
  p->CancelInvoke("Hit");
  EXPECT_FALSE(p->IsInvoking());
  p->Invoke("Hit", 0.1f);
  // The component goes at the end of the next frame, at 0.05 s, before the call due at 0.1 s. The
  // pending call must go with it, or it would later run on a destroyed object.
  world.Destroy(p);
  world.Frame(0.05f);
  EXPECT_EQ(world.invoker().PendingCount(), 0u);
}

TEST_F(FrameOrderTest, InvokingAnUnregisteredMethodIsALoggedErrorNotACrash) {
  LogCapture capture;
  auto* p = world.CreateObject("p")->AddComponent<Probe>();
  p->Invoke("NoSuchMethod", 0);
  world.Frame(0.1f);
  EXPECT_TRUE(capture.Contains("NoSuchMethod"));
  EXPECT_FALSE(p->IsInvoking());
}

TEST_F(FrameOrderTest, InvocationsRunInDueOrderAndTimeScaleZeroHoldsThem) {
  std::vector<std::string> journal;
  auto* a = world.CreateObject("a")->AddComponent<Probe>();
  auto* b = world.CreateObject("b")->AddComponent<Probe>();
  a->journal = b->journal = &journal;
  a->label = "a";
  b->label = "b";
  a->Invoke("Hit", 0.3f);
  b->Invoke("Hit", 0.1f);
  // Due at the same time as b's Hit but asked for later, so it runs second. The first request, a's
  // Hit, is due at 0.3 s and comes last.
  a->Invoke("Tick", 0.1f);
  Time::SetTimeScale(0);
  world.Frame(0.1f);
  world.Frame(0.1f);
  // Clears what the two stopped frames noted. A call that had wrongly run in them would be missing
  // from the result below.
  journal.clear();
  Time::SetTimeScale(1);
  world.Frame(0.1f);
  world.Frame(0.1f);
  world.Frame(0.1f);
  std::vector<std::string> calls;
  for (auto& j : journal)
    if (j.ends_with("Hit") || j.ends_with("Tick")) calls.push_back(j);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Hit", "a.Tick", "a.Hit"}));
}

TEST_F(FrameOrderTest, SequencesWaitInGameTimeFramesAndEndOfFrame) {
  auto* s = world.CreateObject("s")->AddComponent<SequenceUser>();
  s->StartSequence(s->Steps());
  EXPECT_EQ(s->steps, (std::vector<std::string>{"start"}));
  s->steps.clear();
  // Two frames make 0.2 s, still short of the 0.25 s wait.
  for (int i = 0; i < 2; ++i) world.Frame(0.1f);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"late", "late"}));
  s->steps.clear();
  world.Frame(0.1f);  // 0.3 s: wait over
  world.Frame(0.1f);  // next frame, then end of that frame
  EXPECT_EQ(s->steps, (std::vector<std::string>{"after 0.25s", "late", "next frame", "late", "end of frame"}));
  EXPECT_EQ(world.sequences().Count(), 0u);
}

TEST_F(FrameOrderTest, SequencesEndWhenTheObjectIsSwitchedOff) {
  SceneObject* o = world.CreateObject("s");
  auto* s = o->AddComponent<SequenceUser>();
  s->StartSequence(s->Steps());
  // Switching the object off ends its sequences at once, without waiting for a frame, and
  // switching it on again does not bring them back.
  o->SetActive(false);
  EXPECT_EQ(world.sequences().Count(), 0u);
  o->SetActive(true);
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "after 0.25s"), 0);
}

TEST_F(FrameOrderTest, DisablingTheBehaviourKeepsItsSequences) {
  auto* s = world.CreateObject("s")->AddComponent<SequenceUser>();
  s->StartSequence(s->Steps());
  // Only the behaviour is disabled while its object stays active, so the sequence runs through to
  // its last step.
  s->SetEnabled(false);
  for (int i = 0; i < 5; ++i) world.Frame(0.1f);
  EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "end of frame"), 1);
}

}  // namespace
}  // namespace engine::test
