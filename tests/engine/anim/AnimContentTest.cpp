/*
 * Plays controllers from the content files and feeds broken controller JSON to the loader. The
 * content tests put a component with registered fields or methods beside an Animator, step the
 * world, and check what the clips wrote or called. The broken cases go straight to
 * AnimatorController::FromJson and look for the message that names the faulty entry. The last test
 * asks for a controller that does not load and checks that its animator has no layers to play.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AnimTestKit.h"
#include "engine/content/Assets.h"

namespace engine::test {
namespace {

// Counts the calls that the weapon clips make, so the numbers alone tell a restarted shot from one
// that ran on.
class Weapon : public Behaviour {
  ENGINE_CLASS(Weapon, Behaviour)
 public:
  int shells = 0, reloadSounds = 0, magazines = 0;
  void DropShell() { ++shells; }
  void PlayReload() { ++reloadSounds; }
  void LoadMagazine() { ++magazines; }
};
// Animation events reach these methods through the registered strings, so a new name here must be
// matched in the weapon's content.
ENGINE_REGISTER(Weapon) {
  type.Method("DropShell", &Weapon::DropShell)
      .Method("PlayReload", &Weapon::PlayReload)
      .Method("LoadMagazine", &Weapon::LoadMagazine);
}

class AnimContentTest : public AnimTest {
 protected:
  Animator* MakeFrom(const char* path, SceneObject* o) {
    auto* a = o->AddComponent<Animator>();
    a->controller = Assets::Load<AnimatorController>(path);
    // EXPECT, because ASSERT cannot be used in a function that returns a value: after a failed
    // load the caller still gets an Animator, with an empty controller.
    EXPECT_TRUE(a->controller) << path;
    return a;
  }
};

TEST_F(AnimContentTest, DayNightClipDrivesTheEffectsManagerAndCallsSwitchDayAtDawnAndDusk) {
  SceneObject* o = world.CreateObject("FxManager");
  auto* fx = o->AddComponent<FxManager>();
  Animator* a = MakeFrom("anim/fxmanager.controller.json", o);
  // The start is given in laps of the clip: 14.4 leaves 0.4 of a lap, and 0.4 * 24 h = 9.6 h. The
  // 0.1 s frame adds only about 0.001 h, well within the tolerance.
  a->Play("DayNight", 0, 14.4f);
  world.Frame(0.1f);
  EXPECT_NEAR(fx->MyTime, 9.6f, 0.01f);  // 0.4 of a day
  EXPECT_TRUE(fx->IsDay);
  Color day = fx->ambientColor;
  EXPECT_GT(day.r, 0.5f);
  EXPECT_GT(fx->skyTint.b, fx->skyTint.r);

  // A lightning flash overrides the ambient light for a moment, then lets the cycle show again.
  a->SetTrigger("t");
  world.Frame(0.02f);
  EXPECT_EQ(fx->ambientColor, (Color{1, 1, 1, 1}));
  Run(1.0f);
  EXPECT_NEAR(fx->ambientColor.r, day.r, 1e-3f);

  // Five seconds add 12 h, so the clock goes from 9.6 to about 21.6, and the next five take it to
  // 33.6, which wraps to 9.6.
  a->speed = 180;  // the half-hour day at 2.4 hours a second
  Run(5.0f);       // past dusk (20:00)
  EXPECT_GT(fx->MyTime, 20);
  EXPECT_FALSE(fx->IsDay);
  // The recorded false shows that the clip had already cleared IsDay when SwitchDay ran at dusk.
  EXPECT_EQ(fx->switchedWithDay, (std::vector<bool>{false}));
  EXPECT_LT(fx->ambientColor.r, 0.3f);
  Run(5.0f);  // round midnight to the next morning
  EXPECT_LT(fx->MyTime, 12);
  EXPECT_EQ(fx->switchedWithDay, (std::vector<bool>{false, true}));
}

TEST_F(AnimContentTest, WeaponControllerShootsAgainOnEachTriggerAndReloadCallsBack) {
  SceneObject* o = world.CreateObject("Rifle");
  auto* gun = o->AddComponent<Weapon>();
  Animator* a = MakeFrom("anim/weapon.controller.json", o);
  a->SetTrigger("Shoot");
  Run(0.1f);
  a->SetTrigger("Shoot");  // before the first shot is over: it starts again
  Run(0.2f);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Shoot"));
  // One shell for each start of the state, though the second trigger cut the first shot short.
  EXPECT_EQ(gun->shells, 2);

  Run(0.5f);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
  // The sound comes within 0.2 s of the trigger, the magazine between 0.2 and 1.5 s, and by 1.8 s
  // the state is Idle again.
  a->SetTrigger("Reload");
  Run(0.2f);
  EXPECT_EQ(gun->reloadSounds, 1);
  EXPECT_EQ(gun->magazines, 0);
  Run(1.3f);
  EXPECT_EQ(gun->magazines, 1);
  Run(0.3f);
  EXPECT_TRUE(a->GetCurrentStateInfo(0).IsName("Idle"));
}

struct BadController {
  const char* layers;  // the "layers" entry
  const char* message;
  // GoogleTest prints the parameter with this, so a failing case shows its expected message.
  friend std::ostream& operator<<(std::ostream& out, const BadController& c) { return out << c.message; }
};

class BadControllerTest : public AnimTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllerTest, NamesTheEntryAtFault) {
  // Each case supplies only its layers. The two parameters are shared, so that conditions can name
  // a trigger, a float or, as with "Jump", neither.
  std::string json = R"({"parameters": [{"name": "Shoot", "type": "trigger"}, {"name": "walk", "type": "float"}],
                         "layers": )" + std::string(GetParam().layers) + "}";
  std::string error;
  LogCapture log;
  auto c = AnimatorController::FromJson(nlohmann::json::parse(json), error);
  EXPECT_FALSE(c);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Entries are counted from 0: in the keys [1, 0], [0.5, 1] it is key 1 that goes back in time.
// Messages are matched as substrings, so a case may give just the telling part.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadControllerTest,
    ::testing::Values(
        BadController{R"([{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": ["Jump"]}]}])",
                      R"(layers[0]: transitions[0]: no parameter named "Jump")"},
        BadController{R"([{"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "Fly", "when": ["Shoot"]}]}])",
                      R"("to": no state named "Fly")"},
        BadController{R"([{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}])",
                      "needs a condition"},
        BadController{R"([{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": ["Shoot > 1"]}]}])",
                      "is not a comparison"},
        BadController{R"([{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": ["walk == 1"]}]}])",
                      "is not a comparison"},
        BadController{R"([{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": ["walk > fast"]}]}])",
                      "does not end in a number"},
        BadController{R"([{"states": [{"name": "A"}, {"name": "A"}]}])", "a second state named \"A\""},
        BadController{R"([{"states": []}])", "needs at least one state"},
        BadController{R"([{"states": [{"name": "A", "clip": {"curves": [{"component": "C", "field": "f",
                            "keys": [[1, 0], [0.5, 1]]}]}}]}])",
                      "states[0]: curves[0]: key 1: times must not go backwards"},
        BadController{R"([{"states": [{"name": "A", "clip": {"curves": [{"component": "C", "field": "f",
                            "keys": [[0, [0, 0]], [1, [1, 2, 3]]]}]}}]}])",
                      "curves[0]: key 1: expected [x, y] like the first key"},
        BadController{R"([{"states": [{"name": "A", "clip": {"curves": [{"component": "C", "field": "f",
                            "keys": [[0, [0, 0, 0]], [1, 5]]}]}}]}])",
                      "curves[0]: key 1: expected [x, y, z] like the first key"},
        BadController{R"([{"states": [{"name": "A", "clip": "anim/nothing.clip.json"}]}])",
                      "animation clip anim/nothing.clip.json: cannot be read"},
        BadController{"[]", "needs at least one layer"}));

TEST_F(AnimContentTest, BrokenControllerFileLeavesTheAnimatorInert) {
  LogCapture log;
  SceneObject* o = world.CreateObject("x");
  auto* a = o->AddComponent<Animator>();
  a->controller = Assets::Load<AnimatorController>("anim/missing.controller.json");
  EXPECT_FALSE(a->controller);
  EXPECT_TRUE(log.Contains("animator controller anim/missing.controller.json"));
  // Without a controller the animator must still accept a trigger and run through frames.
  a->SetTrigger("Shoot");
  Run(0.2f);
  EXPECT_EQ(a->layerCount(), 0);
}

}  // namespace
}  // namespace engine::test
