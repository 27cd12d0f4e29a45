/*
 * Checks how an animator moves between states: triggers, conditions, exit times, fades, direct
 * jumps, and being switched off and on. The tests set parameters, step the world and read back the
 * state info of layer 0. Parameters are tested against transitions during a frame, so a change
 * made by a setter shows in the state only after the next one. Most timing is in steps of 0.125 s,
 * which binary floats hold exactly.
 */
#include <gtest/gtest.h>

#include "AnimTestKit.h"

namespace engine::test {
namespace {

// Shoot leaves by itself at its exit time, while Reload has no way out, so a test that lands in
// Reload has to call Play to leave it.
const char* kWeaponLike = R"({
  "parameters": [{"name": "Shoot", "type": "trigger"}, {"name": "Reload", "type": "trigger"}],
  "layers": [{"name": "Base", "default": "Idle", "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true}},
      {"name": "Shoot", "clip": {"length": 0.5}},
      {"name": "Reload", "clip": {"length": 2}}],
    "transitions": [
      {"from": "Idle", "to": "Shoot", "when": ["Shoot"]},
      {"from": "Shoot", "to": "Idle", "exitTime": 1, "duration": 0.25},
      {"from": "Idle", "to": "Reload", "when": ["Reload"]}]}]})";

using StateTest = AnimTest;

TEST_F(StateTest, TriggerIsConsumedByTheTransitionThatTestsItAndWaitsUntilOneDoes) {
  Animator* a = MakeAnimator(Controller(kWeaponLike));
  world.Frame(0.125f);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));

  a->SetTrigger("Shoot");
  world.Frame(0.125f);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Shoot"));
  EXPECT_FALSE(a->GetBool("Shoot"));  // consumed: no second shot from the same trigger

  // Shoot has no transition on "Reload": the trigger stays set and fires once
  // the weapon is back in Idle.
  a->SetTrigger("Reload");
  // Shoot lasts 0.5 s, so these four frames just reach its exit time and start the fade to Idle.
  // The trigger must survive them.
  Run(0.5f, 0.125f);
  EXPECT_TRUE(a->GetBool("Reload"));
  // The fade takes two frames of 0.125 s. Once Idle is current, its transition takes the waiting
  // trigger within the two frames left.
  Run(0.5f, 0.125f);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Reload"));
  EXPECT_FALSE(a->GetBool("Reload"));

  a->Play("Idle");
  a->SetTrigger("Shoot");
  // Withdrawn before a frame could test it; otherwise the next frame would go from Idle to Shoot,
  // as it did above.
  a->ResetTrigger("Shoot");
  world.Frame(0.125f);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(StateTest, ExitTimeCrossFadeIsVisibleToTheRenderer) {
  Animator* a = MakeAnimator(Controller(kWeaponLike));
  a->SetTrigger("Shoot");
  world.Frame(0.125f);  // Idle -> Shoot at once
  Run(0.25f, 0.125f);
  AnimatorStateInfo shot = a->GetCurrentStateInfo(0);
  EXPECT_TRUE(shot.IsName("Shoot"));
  // 0.25 s of a 0.5 s clip. The frame that entered Shoot added no time to it, or this would read
  // 0.75.
  EXPECT_NEAR(shot.normalizedTime, 0.5f, 1e-5);
  EXPECT_FALSE(a->IsInTransition(0));

  Run(0.25f, 0.125f);  // exit time 1 reached: a 0.25 s fade back to Idle begins
  ASSERT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetNextStateInfo(0).IsName("Idle"));
  // The frame that starts a fade adds nothing to its progress; the next one brings it to 0.125 /
  // 0.25 = 0.5.
  EXPECT_FLOAT_EQ(a->GetTransitionProgress(0), 0);

  world.Frame(0.125f);
  EXPECT_FLOAT_EQ(a->GetTransitionProgress(0), 0.5f);
  // Shoot has played 0.625 s of its 0.5 s clip by now, which is 1.25 in normalised time.
  EXPECT_GT(a->GetCurrentStateInfo(0).normalizedTime, 1.0f);  // the old state runs on while it fades
  EXPECT_NEAR(a->GetNextStateInfo(0).normalizedTime, 0.125f, 1e-5);

  world.Frame(0.125f);
  EXPECT_FALSE(a->IsInTransition(0));
  AnimatorStateInfo idle = a->GetCurrentStateInfo(0);
  EXPECT_TRUE(idle.IsName("Idle"));
  // Idle keeps the two frames it played as the next state; becoming the current one does not
  // restart it.
  EXPECT_NEAR(idle.normalizedTime, 0.25f, 1e-5);
  EXPECT_TRUE(idle.loop);
  EXPECT_TRUE(a->GetNextStateInfo(0).name.empty());
}

struct ConditionCase {
  const char* condition;
  const char* parameter;
  float value;  // set through the parameter's own setter
  bool fires;
  // Lets the test framework print a case in readable form when it fails.
  friend std::ostream& operator<<(std::ostream& out, const ConditionCase& c) {
    return out << c.condition << " with " << c.parameter << " = " << c.value;
  }
};

class ConditionTest : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

// The condition text is spliced into the controller's JSON, so parsing is tested along with
// evaluation. One frame is enough, as the transition has neither exit time nor duration.
TEST_P(ConditionTest, TransitionFiresExactlyWhenItsConditionHolds) {
  const ConditionCase& c = GetParam();
  std::string json = R"({"parameters": [{"name": "Aim", "type": "bool"}, {"name": "style", "type": "int"},
      {"name": "walk", "type": "float"}],
    "layers": [{"states": [{"name": "Idle"}, {"name": "Target"}],
      "transitions": [{"from": "Idle", "to": "Target", "when": [")" +
                     std::string(c.condition) + R"("]}]}]})";
  Animator* a = MakeAnimator(Controller(json));
  std::string p = c.parameter;
  // The float in the case is turned into the parameter's own type: nonzero means true for a bool,
  // and an int is cast.
  if (p == "Aim") a->SetBool(p, c.value != 0);
  if (p == "style") a->SetInteger(p, static_cast<int>(c.value));
  if (p == "walk") a->SetFloat(p, c.value);
  world.Frame(0.1f);
  EXPECT_EQ(a->GetCurrentStateInfo(0).IsName("Target"), c.fires) << c.condition << " with " << c.value;
}

// The boundary cases pin down strict comparison: 1 fails "style > 1" and 0.5 fails "walk > 0.5".
// The -1 case shows that "!= 0" also holds below zero.
INSTANTIATE_TEST_SUITE_P(Conditions, ConditionTest,
                         ::testing::Values(ConditionCase{"Aim", "Aim", 1, true}, ConditionCase{"Aim", "Aim", 0, false},
                                           ConditionCase{"!Aim", "Aim", 0, true}, ConditionCase{"!Aim", "Aim", 1, false},
                                           ConditionCase{"style == 2", "style", 2, true},
                                           ConditionCase{"style == 2", "style", 3, false},
                                           ConditionCase{"style != 0", "style", 0, false},
                                           ConditionCase{"style != 0", "style", -1, true},
                                           ConditionCase{"style > 1", "style", 1, false},
                                           ConditionCase{"walk > 0.5", "walk", 0.5f, false},
                                           ConditionCase{"walk > 0.5", "walk", 0.6f, true},
                                           ConditionCase{"walk < -1", "walk", -1.5f, true}));

TEST_F(StateTest, AnyStateTransitionLeavesEveryStateButItsOwnTarget) {
  Animator* a = MakeAnimator(Controller(R"({"parameters": [{"name": "dead", "type": "bool"}],
    "layers": [{"states": [{"name": "Walk", "clip": {"length": 1, "loop": true}}, {"name": "Die", "clip": {"length": 1}}],
      "transitions": [{"from": "*", "to": "Die", "when": ["dead"]}]}]})"));
  // The flag stays true throughout, so the transition's condition holds in Die as well. Firing
  // again there would keep setting the time back to 0.
  a->SetBool("dead", true);
  Run(0.5f);
  AnimatorStateInfo s = a->GetCurrentStateInfo(0);
  EXPECT_TRUE(s.IsName("Die"));
  EXPECT_NEAR(s.normalizedTime, 0.4f, 1e-4);  // entered once in the first frame, not re-entered since
}

TEST_F(StateTest, DampedFloatApproachesItsTargetWithoutOvershoot) {
  Animator* a = MakeAnimator(Controller(R"({"parameters": [{"name": "fwd", "type": "float"}],
    "layers": [{"states": [{"name": "Idle"}]}]})"));
  float previous = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    // The last two arguments are the damp time and the time step, so a call moves the value one
    // step towards 1. It has to be repeated once a frame to get there.
    a->SetFloat("fwd", 1, 0.1f, 1 / 60.0f);
    float v = a->GetFloat("fwd");
    if (frame <= 30) {
      EXPECT_GT(v, previous) << "frame " << frame;  // later steps fall below float resolution
    }
    EXPECT_GE(v, previous) << "frame " << frame;
    EXPECT_LE(v, 1.0f) << "frame " << frame;
    if (frame == 1) {
      EXPECT_LT(v, 0.2f);
    }
    if (frame == 30) {
      EXPECT_GT(v, 0.95f);  // five damp times
    }
    previous = v;
  }
  // Damping towards a new target starts from where the value is, at its speed.
  a->SetFloat("fwd", 0, 0.1f, 1 / 60.0f);
  EXPECT_LT(a->GetFloat("fwd"), previous);
  // One step is a sixth of the damp time, so the value may only begin to turn back.
  EXPECT_GT(a->GetFloat("fwd"), 0.8f);
  // Without a damp time the value is set at once.
  a->SetFloat("fwd", 0.25f);
  EXPECT_FLOAT_EQ(a->GetFloat("fwd"), 0.25f);
}

TEST_F(StateTest, PlayJumpsToNormalisedTimeAndUnknownNamesAreToldOnce) {
  Animator* a = MakeAnimator(Controller(kWeaponLike));
  a->Play("Idle", 0, 14.4f);
  AnimatorStateInfo s = a->GetCurrentStateInfo(0);
  // Whole passes are kept in the normalised time: 14 passes and 0.4 of the next, not just 0.4.
  EXPECT_NEAR(s.normalizedTime, 14.4f, 1e-4);
  EXPECT_FLOAT_EQ(s.length, 1);

  LogCapture log;
  a->Play("Dance");
  a->SetBool("walkSpeed", true);
  a->SetBool("walkSpeed", true);
  a->SetFloat("Shoot", 1);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(log.Contains("no state 'Dance'"));
  // Two identical calls, one line in the log: a mistake repeated each frame must not flood it.
  EXPECT_EQ(log.Count("no parameter named 'walkSpeed'"), 1);
  EXPECT_TRUE(log.Contains("parameter 'Shoot' is not a float"));
}

TEST_F(StateTest, DisabledAnimatorHoldsAndSwitchingItOnAgainStartsAfresh) {
  Animator* a = MakeAnimator(Controller(kWeaponLike));
  a->Play("Reload");
  Run(0.5f);
  a->SetEnabled(false);
  Run(1.0f);
  // 0.5 s of the 2 s Reload clip, unchanged by the second spent switched off.
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 0.25f, 1e-4);

  // Set while switched off, so the reset on enabling must clear it. If it survived, the next frame
  // would enter Shoot instead of staying in Idle.
  a->SetTrigger("Shoot");
  a->SetEnabled(true);  // back to the default state with default parameters
  world.Frame(0.1f);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));

  a->keepStateOnDisable = true;
  a->Play("Reload");
  // Switching off the whole object counts as disabling the animator too. No frame runs in between,
  // so the state is kept by the switch itself.
  a->object().SetActive(false);
  a->object().SetActive(true);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Reload"));
}

TEST_F(StateTest, AnimatorWithoutControllerDoesNothingAndSaysNothing) {
  LogCapture log;
  Animator* a = MakeAnimator(nullptr);
  // With no controller there are no names to check against, so unlike an unknown name elsewhere
  // this logs nothing.
  a->SetBool("Walk", true);
  a->Play("Walk");
  Run(0.3f);
  EXPECT_EQ(a->layerCount(), 0);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).name.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StateTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
  Animator* menu = MakeAnimator(Controller(kWeaponLike), "menu");
  Animator* figure = MakeAnimator(Controller(kWeaponLike), "figure");
  menu->unscaledTime = true;
  world.clock().timeScale = 0;
  for (int i = 0; i < 4; ++i) world.Frame(0.125f);
  // Four frames of 0.125 s of real time on a one-second clip, while the scaled clock stood still.
  EXPECT_NEAR(menu->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(figure->GetCurrentStateInfo(0).normalizedTime, 0);
}

}  // namespace
}  // namespace engine::test
