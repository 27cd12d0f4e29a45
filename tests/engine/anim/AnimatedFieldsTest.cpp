/*
 * Checks how clip curves reach component fields: which values they write, how keys, states and
 * layers blend, and what happens when a target is missing. Most tests write a controller inline,
 * let MakeAnimator put it beside an EventProbe, add children where a curve has a path, and then
 * step the world and read the fields. Steps of 0.125 s are exact in binary, which lets many checks
 * compare blended values exactly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AnimTestKit.h"
#include "engine/anim/AnimatedTransform.h"

namespace engine::test {
namespace {

using FieldsTest = AnimTest;

TEST_F(FieldsTest, CurvesDriveFloatBoolAndColourFieldsOfTheObjectAndItsChildren) {
  Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "Glow", "clip": {"length": 2,
      "curves": [
        {"component": "EventProbe", "field": "level", "keys": [[0, 0], [1, 10], [2, 0]]},
        {"component": "EventProbe", "field": "lit", "keys": [[0, false], [0.5, true]]},
        {"component": "EventProbe", "field": "tint", "keys": [[0, "#000000"], [1, [1, 0.5, 0, 1]]]},
        {"path": "Lamp/Bulb", "component": "Behaviour", "field": "enabled", "keys": [[0, true], [1.5, false]]}]}}]}]})"));
  // Children join the hierarchy after the controller is set but before the first frame, so the
  // path "Lamp/Bulb" has an object to find once the clip plays.
  SceneObject* lamp = world.CreateObject("Lamp");
  SceneObject* bulb = world.CreateObject("Bulb");
  lamp->transform().SetParent(&a->transform());
  bulb->transform().SetParent(&lamp->transform());
  auto* bulbProbe = bulb->AddComponent<EventProbe>();
  auto* probe = a->GetComponent<EventProbe>();

  Run(0.25f, 0.125f);
  // A quarter of the way from 0 to 10. The bool does not blend: it stays false until its key at
  // 0.5 s.
  EXPECT_FLOAT_EQ(probe->level, 2.5f);
  EXPECT_FALSE(probe->lit);
  EXPECT_EQ(probe->tint, (Color{0.25f, 0.125f, 0, 1}));
  EXPECT_TRUE(bulbProbe->enabled());

  Run(1.5f, 0.125f);  // at 1.75 s
  // On the way down now: 0.75 of the way from 10 at 1 s to 0 at 2 s.
  EXPECT_FLOAT_EQ(probe->level, 2.5f);
  EXPECT_TRUE(probe->lit);
  EXPECT_EQ(probe->tint, (Color{1, 0.5f, 0, 1}));  // held after the last key
  EXPECT_FALSE(bulbProbe->enabled());
}

TEST_F(FieldsTest, VectorCurvesBlendAndTheFieldDecidesHowThreeNumbersAreWritten) {
  Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "Go", "clip": {"length": 1,
      "curves": [
        {"component": "EventProbe", "field": "drift", "keys": [[0, [0, 0]], [1, [2, -4]]]},
        {"component": "EventProbe", "field": "offset", "keys": [[0, [0, 0, 0]], [1, [1, 2, 3]]]},
        {"component": "EventProbe", "field": "tint", "keys": [[0, [0, 0, 0]], [1, [1, 0.5, 0]]]},
        {"path": "Kid", "component": "EventProbe", "field": "tint", "keys": [[0, [0, 0, 1]], [1, "#ff000000"]]}]}}]}]})"));
  SceneObject* kid = world.CreateObject("Kid");
  kid->transform().SetParent(&a->transform());
  auto* kidProbe = kid->AddComponent<EventProbe>();
  auto* probe = a->GetComponent<EventProbe>();
  // An alpha other than 1, so that the check below can tell a written alpha from one left alone.
  probe->tint = Color{0, 0, 0, 0.25f};

  Run(0.5f, 0.125f);
  EXPECT_EQ(probe->drift, Vec2(1, -2));
  EXPECT_EQ(probe->offset, Vec3(0.5f, 1, 1.5f));
  EXPECT_EQ(probe->tint, (Color{0.5f, 0.25f, 0, 1}));     // [r, g, b] on a colour: alpha 1
  // The [0, 0, 1] key counts as opaque blue and "#ff000000" as red with alpha 0, so half-way every
  // channel but green is 0.5.
  EXPECT_EQ(kidProbe->tint, (Color{0.5f, 0, 0.5f, 0.5f}));  // an [r, g, b] key blends with a colour key
}

TEST_F(FieldsTest, ClipsMayMixRgbAndColourKeysOnAFieldButNotOtherKinds) {
  // Builds a controller with two states whose clips each put a single key on EventProbe.tint; the
  // arguments are the JSON values of those keys.
  auto twoClips = [](const char* first, const char* second) {
    return std::string(R"({"layers": [{"states": [
        {"name": "A", "clip": {"curves": [{"component": "EventProbe", "field": "tint", "keys": [[0, )") + first +
           "]]}]}},\n" + R"({"name": "B", "clip": {"curves": [{"component": "EventProbe", "field": "tint", "keys": [[0, )" +
           second + "]]}]}}]}]}";
  };
  std::string error;
  EXPECT_TRUE(AnimatorController::FromJson(nlohmann::json::parse(twoClips("[1, 0, 0]", "\"#00ff00\"")), error))
      << error;
  // Two numbers cannot be a colour, and the clash between the clips is refused on loading, before
  // any animator plays them.
  EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(twoClips("[1, 0, 0]", "[1, 0]")), error));
  EXPECT_NE(error.find("drives EventProbe.tint with values of another kind"), std::string::npos) << error;
}

TEST_F(FieldsTest, AnimatedTransformPosesAChildThroughTheAnimatorAndLetsGoToItsOwnPose) {
  Animator* a = MakeAnimator(Controller(R"({"parameters": [{"name": "move", "type": "bool"}],
    "layers": [{"states": [{"name": "Still"},
        {"name": "Move", "clip": {"length": 1, "curves": [
          {"path": "Arm", "component": "AnimatedTransform", "field": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, -2, 4]]]},
          {"path": "Arm", "component": "AnimatedTransform", "field": "localEulerAngles", "keys": [[0, [0, 0, -10]], [1, [0, 0, 10]]]}]}}],
      "transitions": [{"from": "Still", "to": "Move", "when": ["move"]},
                      {"from": "Move", "to": "Still", "when": ["!move"], "duration": 0.5}]}]})"));
  SceneObject* arm = world.CreateObject("Arm");
  arm->transform().SetParent(&a->transform());
  // This is the arm's own pose. Still has no clip, so the fade out of Move has to end here.
  arm->transform().SetLocalPosition(Vec3(1, 0, 0));
  arm->transform().SetLocalEulerAngles(Vec3(0, 0, -5));
  arm->AddComponent<AnimatedTransform>();
  a->transform().SetPosition(Vec3(10, 0, 0));

  a->SetBool("move", true);
  Run(1.5f, 0.125f);  // held at the end of the clip
  EXPECT_EQ(arm->transform().localPosition(), Vec3(0, -2, 4));
  // The clip writes the local position; the parent's 10 on x is added on top.
  EXPECT_EQ(arm->transform().position(), Vec3(10, -2, 4));
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 10, 1e-3);

  a->SetBool("move", false);
  // The first of the three frames starts the fade and the other two cover 0.25 of its 0.5 s.
  // Position x is then half-way from 0 to 1, and the angle is (10 - 5) / 2 = 2.5.
  Run(0.375f, 0.125f);  // half-way through the fade back
  EXPECT_EQ(arm->transform().localPosition(), Vec3(0.5f, -1, 2));
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 2.5f, 1e-3);  // from 10 to -5, not round by 180
  Run(0.25f, 0.125f);
  EXPECT_EQ(arm->transform().localPosition(), Vec3(1, 0, 0));
  // The arm's own -5 degrees, read back as 360 - 5.
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 355, 1e-3);
}

// A skeleton's bones need no adapter of their own: the clip brings it.
TEST_F(FieldsTest, ABoneWithoutAnAnimatedTransformGetsOneAndTurns) {
  Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "Wave", "clip": {"length": 1, "curves": [
      {"path": "Arm", "component": "AnimatedTransform", "field": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 0, 40]]]}]}}]}]})"));
  SceneObject* arm = world.CreateObject("Arm");
  arm->transform().SetParent(&a->transform());
  // Adding the missing component must be silent, unlike the other missing targets, which are
  // logged.
  engine::LogCapture log;
  Run(0.5f, 0.125f);
  EXPECT_TRUE(arm->GetComponent<AnimatedTransform>());
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 20, 1e-3);
  EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(FieldsTest, LayerWeightBlendsOverTheLayersBelowAndCrossFadesBlendStates) {
  // Each clip holds one constant key, so the level depends only on layer weights and fade
  // progress.
  Animator* a = MakeAnimator(Controller(R"({"parameters": [{"name": "go", "type": "trigger"}],
    "layers": [
      {"states": [{"name": "Low", "clip": {"curves": [{"component": "EventProbe", "field": "level", "keys": [[0, 0]]}]}},
                  {"name": "High", "clip": {"curves": [{"component": "EventProbe", "field": "level", "keys": [[0, 8]]}]}}],
       "transitions": [{"from": "Low", "to": "High", "when": ["go"], "duration": 0.5}]},
      {"name": "Over", "weight": 0.25, "states": [
         {"name": "Ten", "clip": {"curves": [{"component": "EventProbe", "field": "level", "keys": [[0, 10]]}]}}]}]})"));
  auto* probe = a->GetComponent<EventProbe>();
  world.Frame(0.125f);
  EXPECT_FLOAT_EQ(probe->level, 2.5f);  // 0 blended a quarter of the way to 10

  // Silences the upper layer so that the base layer's fade shows alone: half-way from 0 to 8 is 4.
  a->SetLayerWeight(1, 0);
  a->SetTrigger("go");
  world.Frame(0.125f);  // the fade starts
  Run(0.25f, 0.125f);   // half-way through it
  EXPECT_FLOAT_EQ(probe->level, 4.0f);
  Run(0.25f, 0.125f);
  EXPECT_FLOAT_EQ(probe->level, 8.0f);

  a->SetLayerWeight(1, 1);
  // At full weight the upper layer hides the 8 beneath it.
  world.Frame(0.125f);
  EXPECT_FLOAT_EQ(probe->level, 10.0f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);  // the base layer always counts in full
}

TEST_F(FieldsTest, FadingOutOfTheOnlyStateThatDrivesAFieldReturnsItToItsOwnValue) {
  // Flash leaves by exitTime alone, at the end of its clip. None drives nothing, so the fade has
  // only the field's own value to head for.
  Animator* a = MakeAnimator(Controller(R"({"parameters": [{"name": "t", "type": "trigger"}],
    "layers": [{"states": [{"name": "None"},
        {"name": "Flash", "clip": {"length": 0.25, "curves": [{"component": "EventProbe", "field": "level", "keys": [[0, 10]]}]}}],
      "transitions": [{"from": "None", "to": "Flash", "when": ["t"]},
                      {"from": "Flash", "to": "None", "exitTime": 1, "duration": 0.5}]}]})"));
  auto* probe = a->GetComponent<EventProbe>();
  // The value to come back to, set before Flash takes over the field.
  probe->level = 2;
  a->SetTrigger("t");
  world.Frame(0.125f);
  EXPECT_FLOAT_EQ(probe->level, 10);
  Run(0.25f, 0.125f);  // the clip ends: the half-second fade back to None begins
  EXPECT_TRUE(a->IsInTransition(0));
  world.Frame(0.125f);
  // A quarter of the fade: 10 + (2 - 10) * 0.25 = 8. The next frame makes it half, which gives 6.
  EXPECT_FLOAT_EQ(probe->level, 8);
  world.Frame(0.125f);
  EXPECT_FLOAT_EQ(probe->level, 6);
  Run(0.25f, 0.125f);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_FLOAT_EQ(probe->level, 2);

  probe->level = 3;  // no longer animated: the animator leaves it alone
  Run(0.5f);
  EXPECT_FLOAT_EQ(probe->level, 3);
}

TEST_F(FieldsTest, MissingTargetsAreToldOnceAndDoNotStopTheRest) {
  LogCapture log;
  // Four curves fail in different ways: no such component, no such field, no such object, and two
  // numbers for a Vec3. The good curve comes last, so it works only if the earlier failures do not
  // end the binding.
  Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "S", "clip": {"curves": [
      {"component": "Lamp", "field": "level", "keys": [[0, 1]]},
      {"component": "EventProbe", "field": "brightness", "keys": [[0, 1]]},
      {"path": "Gone", "component": "EventProbe", "field": "level", "keys": [[0, 1]]},
      {"component": "EventProbe", "field": "offset", "keys": [[0, [1, 2]]]},
      {"component": "EventProbe", "field": "level", "keys": [[0, 5]]}]}}]}]})"));
  // Five frames at the default step, so a message repeated every frame would be counted more than
  // once.
  Run(0.5f);
  EXPECT_FLOAT_EQ(a->GetComponent<EventProbe>()->level, 5);
  EXPECT_EQ(log.Count("cannot drive EventProbe.offset: expected three numbers, got Vec2"), 1);
  EXPECT_EQ(log.Count("there is no Lamp on /figure"), 1);
  EXPECT_EQ(log.Count("EventProbe has no field brightness"), 1);
  EXPECT_EQ(log.Count("there is no object /figure/Gone"), 1);
}

}  // namespace
}  // namespace engine::test
