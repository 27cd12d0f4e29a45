/*
 * Checks the in-game HUD: its texts, bars, buttons, pause and map handling, rewards, tutorial,
 * mini map and selfie mode. Most tests use a fixture that builds a small HUD by hand, add just the
 * managers and widgets the case needs, then call a HUD method or run frames and read the widgets
 * back. One test instead instantiates the real HUD template and plays its animations. Time scale,
 * input and the manager instances are shared by the whole process, so tests have to leave them as
 * they found them.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/economy/Bank.h"
#include "game/economy/Inventory.h"
#include "game/economy/ProgressManager.h"
#include "game/fx/FxManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::SceneObject;

// Widgets not made in the constructor stay unset, so a test that needs one, such as the frame
// counter or the mini map, assigns it first.
class HudTest : public ::testing::Test {
 protected:
  HudTest() {
    engine::Log::SetStderr(false);
    // A fixed seed makes any random choice come out the same on every run.
    engine::Random::Seed(5);
    engine::Input::Reset();
    SceneObject* root = world.CreateObject("HUD");
    animator = root->AddComponent<engine::Animator>();
    // The real controller is loaded so that the parameters the tests read, Hurt and Flash, are the
    // ones the game uses.
    animator->controller = engine::Assets::Load<engine::AnimatorController>("anim/hud/hud.controller.json");
    hud = root->AddComponent<UIManager>();
    hud->moneyText = MakeText("Money");
    hud->wantedText = MakeText("Wanted");
    hud->stuntScoreText = MakeText("StuntScore");
    hud->moneyAddedText = MakeText("Reward");
    hud->healthBarImg = world.CreateObject("Health")->AddComponent<engine::Image>();
    // The loop runs over the addresses of the fields, so each gets its own hidden object. All
    // start hidden, so a press of F has no button to act on until a test shows one.
    for (auto* button : {&hud->driveButton, &hud->moneyButton, &hud->weaponBuyButton, &hud->ammoButton, &hud->grabBtn})
      *button = Hidden("Button");
    hud->Map = Hidden("Map");
  }
  ~HudTest() override {
    // A test may end while paused or in slow motion, and the scale is static, so the next test
    // would inherit it.
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
  }

  engine::Text* MakeText(const char* name) { return world.CreateObject(name)->AddComponent<engine::Text>(); }
  SceneObject* Hidden(const char* name) {
    SceneObject* o = world.CreateObject(name);
    o->SetActive(false);
    return o;
  }
  Bank* MakeBank() { return world.CreateObject("Bank")->AddComponent<Bank>(); }
  /// One frame with `key` pressed in it.
  void Press(engine::Key key) {
    engine::Input::SetKey(key, true);
    // BeginFrame has to come between setting the key and running the world, since it turns the raw
    // key state into this frame's press.
    engine::Input::BeginFrame(1 / 60.0f);
    world.Frame(1 / 60.0f);
    engine::Input::SetKey(key, false);
    // The release gets its own BeginFrame, so the next call to Press with the same key counts as a
    // new press and not as a key still held.
    engine::Input::BeginFrame(1 / 60.0f);
  }

  engine::World world;
  engine::Animator* animator = nullptr;
  UIManager* hud = nullptr;
};

TEST_F(HudTest, MoneyAndWantedTexts) {
  hud->moneyText->text = "old";
  hud->UpdateMoneyText();
  EXPECT_EQ(hud->moneyText->text, "old");  // no bank yet: left alone
  Bank* bank = MakeBank();
  // A balance of 0 must be written as "0$", unlike the missing bank above, which leaves the text
  // alone.
  for (int balance : {0, 250}) {
    bank->MyMoney = balance;
    hud->UpdateMoneyText();
    EXPECT_EQ(hud->moneyText->text, std::to_string(balance) + "$");
  }
  hud->UpdateWantedText(0);
  EXPECT_EQ(hud->wantedText->text, "0/5");
  hud->UpdateWantedText(3);
  EXPECT_EQ(hud->wantedText->text, "3/5");
}

TEST(HudClockTest, HoursAndMinutesWithLeadingZeros) {
  struct Case {
    float hours;
    const char* text;
  };
  // Minutes are cut off, not rounded: 13.999 leaves 0.999 * 60 = 59.94, shown as 59, so the clock
  // never reads 13:60 or jumps early to 14:00.
  for (Case c : {Case{7.5f, "07:30"}, Case{13.999f, "13:59"}, Case{0.05f, "00:03"}, Case{23.0f, "23:00"}})
    EXPECT_EQ(UIManager::ClockText(c.hours), c.text) << c.hours;
}

TEST_F(HudTest, HealthBarFillsAndOnlyDamagePlaysHurt) {
  ASSERT_TRUE(animator->controller);
  // The fixture never sets anim and no frame has run yet, so the HUD has picked up the animator
  // from its own object on being added. That is why the constructor adds the animator first.
  ASSERT_EQ(hud->anim.Get(), animator);
  // The second argument is the damage just taken. With 0 the bar moves to 40 / 100 = 0.4 without
  // the hurt animation.
  hud->UpdateHealthBar(40, 0);
  EXPECT_FLOAT_EQ(hud->healthBarImg->fillAmount, 0.4f);
  EXPECT_FALSE(animator->GetBool("Hurt"));
  hud->UpdateHealthBar(40, 10);
  EXPECT_TRUE(animator->GetBool("Hurt"));
}

// Hiding the HUD (for a picture) also stops it taking touches; showing brings both back.
TEST_F(HudTest, HideUIFadesTheWholeHudAndItsTouches) {
  for (float alpha : {0.0f, 1.0f}) {
    hud->HideUI(alpha);
    // The fixture adds no canvas group, so the one found here was supplied by the HUD itself.
    auto* group = hud->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->alpha, alpha);
    EXPECT_EQ(group->interactable, alpha != 0);
    EXPECT_EQ(group->blocksRaycasts, alpha != 0);
  }
}

TEST_F(HudTest, FKeyTakesTheFirstShownButtonOnly) {
  auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  gm->carToDrive = world.CreateObject("Car")->AddComponent<MobileInputGet>();
  hud->driveButton->SetActive(true);
  hud->moneyButton->SetActive(true);
  // Two buttons are shown, and the press must go to the drive button, which comes first.
  Press(engine::Key::F);
  EXPECT_TRUE(gm->InTheCar);
  hud->driveButton->SetActive(false);
  hud->moneyButton->SetActive(false);
  // A shop that has not started (no save folder is read): buying ammunition
  // with nothing in hand only refreshes the money line.
  SceneObject* shop = Hidden("Shop");
  // Set by hand because the shop is inactive and does not start. It is cleared at the end so that
  // no later test finds this shop.
  Inventory::Instance = shop->AddComponent<Inventory>();
  MakeBank()->MyMoney = 77;
  hud->weaponBuyButton->SetActive(true);  // nothing in view: buying does nothing
  hud->ammoButton->SetActive(true);
  Press(engine::Key::F);
  // The buy button comes before the ammunition button and uses up the press even though it buys
  // nothing, so the money line is not refreshed.
  EXPECT_EQ(hud->moneyText->text, "");
  hud->weaponBuyButton->SetActive(false);
  Press(engine::Key::F);
  EXPECT_EQ(hud->moneyText->text, "77$");
  Inventory::Instance = nullptr;
}

// The counter's samples come on game time; its rate is over real time, so a
// pause or a slow motion between two samples does not inflate it.
TEST_F(HudTest, TheFrameCounterShowsFramesOverRealTimeThroughAPauseAndSlowMotion) {
  world.CreateObject("Progress")->AddComponent<ProgressManager>()->ShowFps = true;
  hud->fps = MakeText("Fps");
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) world.Frame(1 / 60.0f);
  };
  frames(31);  // the first sample, half a second in
  EXPECT_EQ(hud->fps->text, "60");
  hud->PauseGame();
  // The next sample then covers 130 frames in 130 / 60 real seconds, which is still 60. Dividing
  // by the half second of game time would give 260.
  frames(100);
  hud->ResumeGame();
  frames(30);
  EXPECT_EQ(hud->fps->text, "60") << "not the paused frames counted into half a second";
  engine::Time::SetTimeScale(0.5f);
  // At half speed these 60 frames make half a second of game time but a full real second, so the
  // rate is 60 and not 120.
  frames(60);
  EXPECT_EQ(hud->fps->text, "60");
}

TEST_F(HudTest, EscapeClosesTheOpenMapBeforeAnythingElse) {
  hud->OpenMap(true);
  Press(engine::Key::Escape);  // closes the map, no pause screen
  EXPECT_FALSE(hud->Map->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Press(engine::Key::Escape);  // running: pauses
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Press(engine::Key::Escape);  // paused without the map: resumes
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(HudTest, StuntScoreGrantsOneUnitPerHundredPointsHalvedInLowGravity) {
  Bank* bank = MakeBank();
  struct Case {
    float gain;
    bool lowGravity;
    int granted;  // -1: nothing shown
  };
  // Each 100 points give one unit, up to 200: 30000 points make 300, cut to 200, then halved to
  // 100 in low gravity. 150 points in low gravity make 1, halved to 0 in whole numbers, and that
  // is still announced as "+ 0". A gain of 60 or a falling score announces nothing.
  const Case cases[] = {{60, false, -1}, {100, false, 1},  {250, false, 2},  {30000, false, 200},
                        {30000, true, 100}, {150, true, 0}, {-500, false, -1}};
  auto& physics = engine::PhysicsWorld::Attach(world);
  for (const Case& c : cases) {
    physics.SetGravity({0, c.lowGravity ? -2.0f : -9.81f, 0});
    // No frame runs between the cases, so the last reward text and the Flash trigger would stay
    // and pass for this case's result.
    hud->moneyAddedText->text.clear();
    animator->ResetTrigger("Flash");
    int before = bank->MyMoney;
    // UpdateScore takes the running total and works out the gain from lastScore, so each case adds
    // its gain to the score the previous one left.
    hud->UpdateScore("score", hud->lastScore + c.gain);
    EXPECT_EQ(hud->stuntScoreText->text, "score");
    // The balance builds up over the cases, so the difference is compared. The max turns the -1
    // marker into no money granted.
    EXPECT_EQ(bank->MyMoney - before, std::max(c.granted, 0)) << c.gain;
    EXPECT_EQ(hud->moneyAddedText->text, c.granted < 0 ? "" : "+ " + std::to_string(c.granted)) << c.gain;
    EXPECT_EQ(animator->GetBool("Flash"), c.granted >= 0) << c.gain;
    if (c.granted >= 0) {
      EXPECT_EQ(hud->moneyText->text, std::to_string(bank->MyMoney) + "$");
    }
  }
}

TEST_F(HudTest, StuntScoreWithoutBankStillFollowsTheScore) {
  // With no bank the reward is skipped, but lastScore must still move. If it stayed behind, a bank
  // added later would be paid for old points.
  hud->UpdateScore("s", 500);
  EXPECT_EQ(hud->moneyAddedText->text, "");
  EXPECT_EQ(hud->lastScore, 500);
  hud->UpdateScore("s", 100);  // the detector reset its score
  EXPECT_EQ(hud->lastScore, 100);
}

TEST_F(HudTest, RewardTextClearsAfterOneSecond) {
  MakeBank();
  world.Frame(1 / 60.0f);
  hud->UpdateScore("s", 300);
  EXPECT_EQ(hud->moneyAddedText->text, "+ 3");
  // 50 frames are 0.83 seconds, so the text still stands. The 15 after them bring it to 1.08
  // seconds, past the limit.
  for (int i = 0; i < 50; ++i) world.Frame(1 / 60.0f);
  EXPECT_EQ(hud->moneyAddedText->text, "+ 3");
  for (int i = 0; i < 15; ++i) world.Frame(1 / 60.0f);
  EXPECT_EQ(hud->moneyAddedText->text, "");
}

TEST(HudTemplateTest, EveryElementIsWiredAndTheAnimationsShow) {
  engine::Log::SetStderr(false);
  engine::Input::Reset();
  engine::World world;
  // The fixture has no animation system and can only read animator parameters. Here one is
  // attached, so the clips really change the images' alpha.
  engine::AnimationSystem animation{world};
  // Started before the load, so that if the template fails, its first log line becomes the test's
  // message.
  engine::LogCapture cap;
  auto hudTemplate = engine::Template::Load("templates/hud/hud.json");
  ASSERT_TRUE(hudTemplate) << (cap.Lines().empty() ? "" : cap.Lines().front());
  SceneObject* root = hudTemplate->Instantiate();
  ASSERT_TRUE(root);
  auto* hud = root->GetComponent<UIManager>();
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hud->anim);
  // Every element reference the template can set is set.
  for (const engine::FieldInfo* field : hud->Type().AllFields()) {
    // Reflection walks all fields and keeps those whose type name begins with "Ref<". A new
    // reference on the HUD must therefore be set in the template or be added to the names left out
    // here.
    if (field->typeName.rfind("Ref<", 0) != 0 || field->name == "grabber" || field->name == "stunter" ||
        field->name == "currentMiniGame")
      continue;
    engine::Value v = field->get(*hud);
    // As gives a pointer to the stored pointer, so both are checked: the value has to hold an
    // object reference, and the reference must not be null.
    auto* const* o = v.As<engine::Object*>();
    EXPECT_TRUE(o && *o) << field->name;
  }
  EXPECT_EQ(hud->tutPages.size(), 5u);
  EXPECT_FALSE(hud->actionMsgs.empty());
  // Input was reset at the top of the test, so these axes were registered by instantiating the
  // template, before any frame.
  EXPECT_TRUE(engine::Input::IsAxisRegistered("Horizontal"));
  EXPECT_TRUE(engine::Input::IsAxisRegistered("Vertical"));
  world.Frame(1 / 60.0f);

  auto alphaOf = [&](const char* path) {
    SceneObject* o = world.Find(std::string("HUD/") + path);
    // -1 cannot be a real alpha, so a wrong path fails the checks instead of passing as an
    // invisible image.
    return o ? o->GetComponent<engine::Image>()->color.a : -1.0f;
  };
  EXPECT_FLOAT_EQ(alphaOf("HurtImg"), 0);
  EXPECT_FLOAT_EQ(alphaOf("FlashImg"), 0);
  hud->UpdateHealthBar(50, 20);
  hud->Flash();
  hud->BlinkCrossHair();
  world.Frame(1 / 60.0f);
  world.Frame(1 / 60.0f);
  EXPECT_GT(alphaOf("HurtImg"), 0.2f);
  EXPECT_GT(alphaOf("FlashImg"), 0.2f);
  EXPECT_GT(alphaOf("Hud/Crosshair/HitMarker"), 0.2f);
  // 90 frames are a second and a half, by which time the hurt and flash images must have faded out
  // completely.
  for (int i = 0; i < 90; ++i) world.Frame(1 / 60.0f);
  EXPECT_FLOAT_EQ(alphaOf("HurtImg"), 0);
  EXPECT_FLOAT_EQ(alphaOf("FlashImg"), 0);
}

TEST_F(HudTest, TutorialPagesTurnWithinTheirRange) {
  hud->tutPages = {world.CreateObject("Page1"), Hidden("Page2"), Hidden("Page3")};
  auto shown = [&] {
    std::string pages;
    // One digit per page shows at a glance that exactly one page is open and which.
    for (auto& p : hud->tutPages) pages += p->activeSelf() ? '1' : '0';
    return pages;
  };
  hud->NavTutorial(-1);
  EXPECT_EQ(shown(), "100");
  // Three steps forward from the first of three pages stop at the last one. The pages do not wrap
  // round, just as the step back above stayed on the first.
  hud->NavTutorial(1);
  hud->NavTutorial(1);
  hud->NavTutorial(1);
  EXPECT_EQ(shown(), "001");
  hud->Tutorial = world.CreateObject("Tutorial");
  hud->ShowTutorial(false);
  hud->ShowTutorial(true);  // the page survives closing and reopening
  EXPECT_EQ(hud->pgid, 2);
}

TEST_F(HudTest, ResumingDuringSlowMotionKeepsItAtItsOwnScaleHoweverOftenPaused) {
  auto* fx = world.CreateObject("Fx")->AddComponent<FxManager>();
  world.Frame(1 / 60.0f);
  fx->scale = 0.5f;
  fx->SLowMo(fx->scale);
  // One round shows that resuming returns to 0.5 and not to 1. Repeating it shows that the scale
  // does not drift with each pause.
  for (int pause = 0; pause < 3; ++pause) {
    hud->PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    hud->ResumeGame();
  }
  EXPECT_TRUE(fx->IsSlowMo);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
  // The fixture's destructor resets the time scale but not the fixed step, so slow motion is ended
  // through its own manager.
  fx->NormalMo();
}

TEST_F(HudTest, GameOverNewsAndTheMiniMap) {
  hud->gameOverTxt = MakeText("GameOver");
  hud->gameOverTxt->text = "unchanged";
  hud->GameOver();  // no lines: the text stays
  EXPECT_EQ(hud->gameOverTxt->text, "unchanged");
  // With a single line in the list, the message shown is certain.
  hud->gameOverMsgs = {"你挂了"};
  hud->GameOver();
  EXPECT_EQ(hud->gameOverTxt->text, "你挂了");

  hud->newsText = MakeText("News");
  hud->GetNews();  // nothing fetched: the two-line default
  EXPECT_EQ(hud->newsText->text, "Could not connect to the server!\nPlease Connect to the Internet");

  auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  gm->player = world.CreateObject("Player")->AddComponent<PlayerController>();
  gm->player->transform().SetPosition({10, 0, -20});
  SceneObject* map = world.CreateObject("MiniMap");
  auto* rect = map->AddComponent<engine::RectTransform>();
  hud->miniMap = map;
  hud->UpdateMiniMap();
  // The map slides against the player at 1.285 units per metre, with world z as map y: 10 gives
  // -12.85 and -20 gives 25.7.
  EXPECT_NEAR(rect->anchoredPosition().x, -12.85f, 1e-4f);
  EXPECT_NEAR(rect->anchoredPosition().y, 25.7f, 1e-4f);
}

TEST_F(HudTest, AMiniGameStationWithinFifteenIsOfferedUnlessThePoliceAreAfterThePlayer) {
  auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  gm->player = world.CreateObject("Player")->AddComponent<PlayerController>();
  hud->PlayMG_Btn = Hidden("Play");
  hud->wanted_msg = Hidden("WantedMsg");
  SceneObject* station = world.CreateObject("Hoops");
  hud->MiniGames = {station};
  struct Case {
    float distance;
    int wanted;
    // The limit is strict, so 14.9 is offered and 15 is not. A wanted level swaps the button for
    // the notice at the same distance.
    bool button, notice;
  } cases[] = {{14.9f, 0, true, false}, {15, 0, false, false}, {14.9f, 1, false, true}};
  for (const Case& c : cases) {
    // The player stays at the origin, so the station's x is the distance between them.
    station->transform().SetPosition({c.distance, 0, 0});
    gm->wantedLevel = c.wanted;
    hud->CheckNearMiniGame();
    EXPECT_EQ(hud->PlayMG_Btn->activeSelf(), c.button) << c.distance << " wanted " << c.wanted;
    EXPECT_EQ(hud->wanted_msg->activeSelf(), c.notice) << c.distance << " wanted " << c.wanted;
  }
}

TEST_F(HudTest, TheSelfieLeavesTheMarkerAndItsArrowOutAndBringsThemBack) {
  auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
  gm->worldArrow = world.CreateObject("WorldArrow");
  gm->worldMarker = world.CreateObject("WorldMarker");
  hud->selfieUi = Hidden("SelfieUi");
  // Both starting states are tried because leaving the selfie has to restore what was shown
  // before, not simply switch the marker on.
  for (bool marked : {true, false}) {
    gm->ActivateMarker(marked);
    hud->EnableSelfieUI(true);
    EXPECT_FALSE(gm->worldArrow->activeSelf()) << marked;
    EXPECT_FALSE(gm->worldMarker->activeSelf()) << marked;
    hud->EnableSelfieUI(false);
    EXPECT_EQ(gm->worldArrow->activeSelf(), marked);
    EXPECT_EQ(gm->worldMarker->activeSelf(), marked);
  }
}

}  // namespace
}  // namespace game::test
