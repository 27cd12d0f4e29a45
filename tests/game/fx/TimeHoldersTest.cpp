// Every screen and effect that holds time, opened and closed in pairs in every
// order: after each step the time scale, the physics step, the pitch, the
// view's sensitivity and the HUD must agree with what is held at that moment.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FxFixture.h"
#include "TestTempPath.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/controls/MobileInputGet.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/economy/ProgressManager.h"
#include "game/phone/IVorn.h"
#include "game/phone/ShareImage.h"

namespace game::test {
namespace {

using engine::Time;

constexpr float kSensitivity = 12;  // the fixture's view setting
constexpr float kButtonScale = 0.5f;

// What a player expects to be held, from the rules of the game: a screen up
// stops time; the pause keeps a slow motion for later, the map, the stunt help
// and a picture end it as they open and close; the slow-motion button and key do nothing behind a
// screen; slowing holds multiply; the menu and a restart end everything.
struct Expected {
  std::set<std::string> screens;
  std::optional<float> slow;  // the player's slow motion and its scale
  bool killTimer = false;     // that slow motion is a kill's, which its timer ends
  bool dying = false;
  bool left = false;          // the town was left (menu, restart)

  bool stopped() const { return !screens.empty(); }
  float factor() const { return (slow ? *slow : 1) * (dying ? 0.33f : 1); }
  bool slowedAndRunning() const { return !stopped() && factor() != 1; }
  void EndSlowMotion() {
    slow.reset();
    killTimer = false;
  }
  void Toggle() {
    if (stopped()) return;
    if (slow)
      EndSlowMotion();
    else
      slow = kButtonScale;
  }
};

class Town : public FxTest {
 public:
  Town() {
    MakeFx()->scale = kButtonScale;
    ui->Map = Hidden("Map");
    ui->stuntHelp = Hidden("StuntHelp");
    auto* car = world.CreateObject("Car")->AddComponent<MobileInputGet>();
    car->useAccelerometer = false;  // stunt mode off, so the help comes with it
    GameManager::Instance->carToDrive = car;
    SceneObject* phoneObject = world.CreateObject("Phone");
    share = phoneObject->AddComponent<ShareImage>();
    phone = phoneObject->AddComponent<IVorn>();
    phone->viewPic = Hidden("PictureView");
    world.CreateObject("Progress")->AddComponent<ProgressManager>();
    world.Frame(kFrame);
  }
  void TestBody() override {}
  using FxTest::fx;
  using FxTest::kFrame;
  using FxTest::look;
  using FxTest::Pitch;
  using FxTest::player;
  using FxTest::ui;
  using FxTest::world;

  SceneObject* Hidden(const char* name) {
    SceneObject* o = world.CreateObject(name);
    o->SetActive(false);
    return o;
  }
  void PressTab() {
    engine::Input::SetKey(engine::Key::Tab, true);
    engine::Input::BeginFrame(kFrame);
    world.Frame(kFrame);
    engine::Input::SetKey(engine::Key::Tab, false);
    engine::Input::BeginFrame(kFrame);
  }
  /// Frames until `seconds` of game time have passed at the rate held now
  /// (a few when time stands).
  void RunGameTime(float seconds, float factor) {
    long frames = Time::timeScale() == 0 ? 5 : std::lround(seconds / (kFrame * factor)) + 2;
    for (long n = 0; n < frames; ++n) world.Frame(kFrame);
  }

  IVorn* phone = nullptr;
  ShareImage* share = nullptr;
};

// One holder: what opening and closing it does to the game, and to what a
// player expects.
struct Holder {
  const char* name;
  void (*open)(Town&, Expected&);
  void (*close)(Town&, Expected&);
};

void OpenScreen(Expected& e, const char* screen, bool endsSlowMotion) {
  if (endsSlowMotion) e.EndSlowMotion();
  e.screens.insert(screen);
}

void CloseScreen(Expected& e, const char* screen, bool endsSlowMotion) {
  if (endsSlowMotion) e.EndSlowMotion();
  e.screens.erase(screen);
}

const Holder kHolders[] = {
    {"pause", [](Town& t, Expected& e) { t.ui->PauseGame(), OpenScreen(e, "pause", false); },
     [](Town& t, Expected& e) { t.ui->ResumeGame(), CloseScreen(e, "pause", false); }},
    {"map", [](Town& t, Expected& e) { t.ui->OpenMap(true), OpenScreen(e, "map", true); },
     [](Town& t, Expected& e) { t.ui->OpenMap(false), CloseScreen(e, "map", true); }},
    {"stunt help",
     [](Town& t, Expected& e) {
       engine::Prefs::SetInt(MyPlayerPrefs::FirstStunt, 1);  // the device's first stunt mode
       t.ui->ActivateStuntMode(), OpenScreen(e, "stunt help", true);
     },
     [](Town& t, Expected& e) { t.ui->HideStuntHelp(), CloseScreen(e, "stunt help", true); }},
    {"picture view", [](Town& t, Expected& e) { t.phone->ShowShareScreen(true), OpenScreen(e, "picture", true); },
     [](Town& t, Expected& e) { t.phone->ShowShareScreen(false), CloseScreen(e, "picture", true); }},
    // The selfie's share screen is the same picture view, opened by the capture.
    {"share screen", [](Town& t, Expected& e) { t.share->ShowScreenShot(), OpenScreen(e, "picture", true); },
     [](Town& t, Expected& e) { t.phone->ShowShareScreen(false), CloseScreen(e, "picture", true); }},
    {"phone", [](Town& t, Expected&) { t.ui->ShowMobile(true); },  // time runs with the phone out
     [](Town& t, Expected&) { t.ui->ShowMobile(false); }},
    {"death", [](Town& t, Expected& e) { t.player->TakeDamage(150), e.dying = true; },
     [](Town&, Expected& e) { ProgressManager::Instance->Restart(), e = {.left = true}; }},
    {"menu", [](Town& t, Expected& e) { t.ui->GoToMenu(), e = {.left = true}; },
     [](Town&, Expected&) {}},
    {"slow motion button", [](Town& t, Expected& e) { t.fx->SloMoButton(), e.Toggle(); },
     [](Town& t, Expected& e) { t.fx->SloMoButton(), e.Toggle(); }},
    {"slow motion key", [](Town& t, Expected& e) { t.PressTab(), e.Toggle(); },
     [](Town& t, Expected& e) { t.PressTab(), e.Toggle(); }},
    {"kill",
     [](Town& t, Expected& e) {
       t.fx->SloMoShort(0.2f, 0.3f);
       if (!e.slow) e.slow = 0.2f, e.killTimer = true;
     },
     [](Town& t, Expected& e) {
       t.RunGameTime(0.3f, e.factor());
       if (!e.stopped() && e.killTimer) e.EndSlowMotion();
     }},
    {"slow motion by name", [](Town& t, Expected& e) { t.fx->SLowMo(0.5f), e.slow = e.slow.value_or(1) * 0.5f; },
     [](Town& t, Expected& e) { t.fx->NormalMo(), e.EndSlowMotion(); }},
};

void ExpectAgrees(Town& t, const Expected& e) {
  const bool slowed = e.slowedAndRunning();
  EXPECT_FLOAT_EQ(Time::timeScale(), e.stopped() ? 0 : e.factor());
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f * e.factor());
  EXPECT_FLOAT_EQ(t.Pitch(), slowed ? 0.7f : 1);
  EXPECT_FLOAT_EQ(t.look->Sensitivity(), kSensitivity * (slowed ? 0.5f / e.factor() : 1));
  EXPECT_EQ(t.fx->IsSlowMo, e.slow.has_value());
  EXPECT_EQ(t.ui->slowMoTxt->activeSelf(), e.slow.has_value());
  if (e.left) return;  // the town's screens go with it
  EXPECT_EQ(t.ui->Map->activeSelf(), e.screens.contains("map"));
  EXPECT_EQ(t.ui->stuntHelp->activeSelf(), e.screens.contains("stunt help"));
  EXPECT_EQ(t.phone->viewPic->activeSelf(), e.screens.contains("picture"));
}

// Runs `a` open, `b` open, then closes them in the order asked, checking
// after each step; leaving the town ends the run.
void Play(const Holder& a, const Holder& b, bool closeFirstOpened) {
  Town t;
  Expected e;
  const Holder* order[] = {&a, &b};
  std::vector<std::pair<const Holder*, bool>> steps = {{&a, true}, {&b, true}};
  steps.push_back({order[closeFirstOpened ? 0 : 1], false});
  steps.push_back({order[closeFirstOpened ? 1 : 0], false});
  std::string done;
  for (auto [holder, open] : steps) {
    done += std::string(done.empty() ? "" : ", ") + holder->name + (open ? " opens" : " closes");
    SCOPED_TRACE(done);
    (open ? holder->open : holder->close)(t, e);
    t.world.Frame(Town::kFrame);
    ExpectAgrees(t, e);
    if (e.left || ::testing::Test::HasFailure()) return;
  }
}

class TimeHoldersTest : public ::testing::Test {
 protected:
  TimeHoldersTest() { engine::Prefs::Load(TestTempPath("prefs.json").string()); }
  ~TimeHoldersTest() override { std::filesystem::remove(TestTempPath("prefs.json")); }
};

TEST_F(TimeHoldersTest, EveryPairOpenedAndClosedInEitherOrderLeavesTimeAsTheHoldersStillUpWant) {
  for (const Holder& a : kHolders)
    for (const Holder& b : kHolders)
      if (&a != &b)
        for (bool closeFirstOpened : {true, false}) Play(a, b, closeFirstOpened);
}

}  // namespace
}  // namespace game::test
