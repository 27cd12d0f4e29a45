// The basketball game's clock, baskets, payout and tally, the swipe that
// throws, and the HUD's entry into and exit from the mini-game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/activities/BasketBaller.h"
#include "game/economy/Bank.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::Input;

constexpr float kFrame = 0.02f;

class BasketballTest : public ::testing::Test {
 protected:
  BasketballTest() {
    engine::Log::SetStderr(false);
    engine::Random::Seed(5);
    Input::Reset();
    engine::Screen::SetSize(1280, 720);
    bank = world.CreateObject("Bank")->AddComponent<Bank>();
    bank->MyMoney = 100;
    hud = world.CreateObject("HUD")->AddComponent<UIManager>();
    player = world.CreateObject("Player");
    set = world.CreateObject("Basketball");
    hud->currentMiniGame = set;
    game = set->AddComponent<BasketBaller>();
    engine::SceneObject* clock = Child(set, "Clock");
    game->countTxt = Child(clock, "CountTxt")->AddComponent<engine::Text>();
    game->scoreTxt = Child(set, "ScoreTxt")->AddComponent<engine::Text>();
    game->rewardTxt = Child(set, "RewardTxt")->AddComponent<engine::Text>();
    Step();
  }
  ~BasketballTest() override { Input::Reset(); }

  engine::SceneObject* Child(engine::SceneObject* parent, const char* name) {
    engine::SceneObject* o = world.CreateObject(name);
    o->transform().SetParent(&parent->transform(), false);
    return o;
  }
  void Step() {
    Input::BeginFrame(kFrame);
    world.Frame(kFrame);
  }
  void Run(float seconds) {
    for (long n = std::lround(seconds / kFrame); n > 0; --n) Step();
  }
  /// A swipe of finger 0 from (x, y0) to (x, y1) over `frames` frames.
  void Swipe(float x, float y0, float y1, int frames = 5) {
    Input::TouchDown(0, x, y0);
    Step();
    for (int k = 1; k < frames; ++k) {
      Input::TouchMove(0, x, y0 + (y1 - y0) * k / frames);
      Step();
    }
    Input::TouchUp(0, x, y1);
    Step();
  }

  engine::World world;
  Bank* bank = nullptr;
  UIManager* hud = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* set = nullptr;
  BasketBaller* game = nullptr;
};

TEST_F(BasketballTest, AGameWithoutBasketsPaysNothingAndClosesFiveSecondsAfterTheClock) {
  game->StartGame();
  Run(49.9f);
  EXPECT_TRUE(game->gameOn);
  EXPECT_EQ(game->countTxt->text, "1s");
  Run(0.2f);
  EXPECT_FALSE(game->gameOn);
  EXPECT_EQ(game->timer, 0);
  EXPECT_EQ(game->countTxt->text, "0s");
  EXPECT_EQ(bank->MyMoney, 100);
  Run(4.9f);  // game over 2 s, tally 1 s, closing 2 s
  EXPECT_TRUE(set->activeSelf());
  Run(0.2f);
  EXPECT_FALSE(set->activeSelf());
  EXPECT_EQ(game->timer, 50);
  EXPECT_EQ(game->scoreTxt->text, "0");
}

TEST_F(BasketballTest, BasketsAddThreeSecondsEachAndAreCreditedAtOnceThenCountedUp) {
  game->StartGame();
  Run(10.05f);
  for (int k = 0; k < 3; ++k) game->Dunk();
  EXPECT_EQ(game->timer, 40 + 9);
  EXPECT_EQ(game->countTxt->text, "49s");
  EXPECT_EQ(game->scoreTxt->text, "3");
  Run(49);  // the clock runs out at 59 s of the game
  EXPECT_FALSE(game->gameOn);
  EXPECT_EQ(bank->MyMoney, 100 + 45);  // all of it at the end of the clock
  EXPECT_EQ(game->rewardTxt->text, "");
  // The tally starts 2 + 1 s later and steps every 0.2 s, only showing the money.
  std::vector<std::string> shown;
  for (int n = 0; n < 400 && set->activeSelf(); ++n) {
    Step();
    if (shown.empty() || shown.back() != game->rewardTxt->text) shown.push_back(game->rewardTxt->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"", "15", "30", "45"}));
  EXPECT_EQ(bank->MyMoney, 145);
  EXPECT_FALSE(set->activeSelf());
  EXPECT_EQ(game->rewardTxt->text, "45");  // left on the board until the next game
}

TEST_F(BasketballTest, ASecondGameStartsOnAnEmptyBoard) {
  game->StartGame();
  Run(1.05f);
  for (int k = 0; k < 9; ++k) game->Dunk();
  Run(90);  // the clock (76 s), the tally of 135 and the closing
  ASSERT_FALSE(set->activeSelf());
  EXPECT_EQ(game->rewardTxt->text, "135");
  set->SetActive(true);
  game->StartGame();
  Step();
  EXPECT_EQ(game->rewardTxt->text, "") << "the last game's pay is gone";
  EXPECT_EQ(game->scoreTxt->text, "0");
  EXPECT_EQ(game->countTxt->text, "50s");
  EXPECT_EQ(game->reward, 0);
}

TEST_F(BasketballTest, TheLastSecondAndAfterTheClock) {
  game->StartGame();
  game->timer = 2;
  Run(1.05f);
  ASSERT_EQ(game->timer, 1);
  game->Dunk();  // with 1 s on the clock it still adds 3
  EXPECT_EQ(game->timer, 4);
  game->timer = 1;
  Run(1);  // the clock at exactly 0 ends the game
  EXPECT_EQ(game->timer, 0);
  EXPECT_FALSE(game->gameOn);
  EXPECT_EQ(bank->MyMoney, 100 + 15);
  game->Dunk();  // a ball still in flight: a point for the tally, no time, no money
  EXPECT_EQ(game->timer, 0);
  EXPECT_EQ(game->score, 2);
  Run(5);
  EXPECT_EQ(bank->MyMoney, 115);
  EXPECT_EQ(game->rewardTxt->text, "30");
}

TEST_F(BasketballTest, TheClockTextPopsForAFifthOfASecond) {
  game->StartGame();
  engine::Transform& pop = *game->countTxt->transform().parent();
  game->Dunk();
  EXPECT_FLOAT_EQ(pop.localScale().y, 1.25f);
  Run(0.22f);
  EXPECT_FLOAT_EQ(pop.localScale().y, 1);
}

TEST_F(BasketballTest, AnUpwardSwipeThrowsAndDisarmsForTwoSeconds) {
  game->StartGame();
  Swipe(640, 150, 510);  // half the screen's height upwards
  EXPECT_FLOAT_EQ(game->forwardPower, 2);
  EXPECT_NEAR(game->timeInterval, 5 * kFrame, 1e-4f);
  EXPECT_FLOAT_EQ(game->direction.y, -1);
  EXPECT_NEAR(game->currentForce.y, 1 / (5 * kFrame), 1e-2f);
  EXPECT_FALSE(game->CanThrow);
  Run(1.9f);
  EXPECT_FALSE(game->CanThrow);
  Run(0.2f);
  EXPECT_TRUE(game->CanThrow);
}

TEST_F(BasketballTest, SwipesThatThrowNothing) {
  game->StartGame();
  Swipe(640, 500, 200);  // downwards
  Swipe(640, 300, 300);  // no vertical movement
  EXPECT_TRUE(game->CanThrow);
  EXPECT_EQ(game->forwardPower, 0);
  // A press made while disarmed does not count for the release after re-arming.
  Swipe(640, 100, 460);
  ASSERT_FALSE(game->CanThrow);
  Input::TouchDown(0, 640, 100);
  Step();
  Run(2.1f);
  ASSERT_TRUE(game->CanThrow);
  Input::TouchUp(0, 640, 700);
  Step();
  EXPECT_TRUE(game->CanThrow);
}

TEST_F(BasketballTest, OutsideAGameOneThrowIsPossibleAndNotReArmed) {
  Swipe(640, 150, 510);
  EXPECT_FALSE(game->CanThrow);
  Run(2.5f);
  EXPECT_FALSE(game->CanThrow);
}

TEST(BasketballUpForce, FromTheSwipesShapeAndDuration) {
  struct Case {
    float forwardPower, interval, up;
  } cases[] = {
      {2, 0.1f, 182},           // half the screen: the base force
      {1, 0.1f, 282},           // the whole screen: higher
      {20, 0.1f, -800},         // a tiny flick is held at -800
      {1, 0.4f, 282},           // 0.4 s is not yet slow
      {1, 1.5f, 282 / 2.0f},    // slow swipes are weakened
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BasketBaller::UpForce(182, c.forwardPower, c.interval), c.up) << c.forwardPower << " " << c.interval;
}

TEST_F(BasketballTest, StartingAndLeavingTheMiniGameSwapsItWithThePlayerAndTheHud) {
  set->SetActive(false);
  hud->StartMiniGame(true);
  EXPECT_TRUE(set->activeSelf());
  auto* group = hud->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  hud->StartMiniGame(false);
  EXPECT_FALSE(set->activeSelf());
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->blocksRaycasts);
}

}  // namespace
}  // namespace game::test
