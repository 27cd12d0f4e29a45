/*
 * Checks the bank's balance: which changes reach the HUD by themselves, and that no amount pushes
 * the balance out of its bounds. Each test builds its own world with a new bank. The first follows
 * one earning and one spending through to the money text, and the second runs a table of start,
 * operation and amount against the expected balance.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/economy/Bank.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

TEST(BankTest, EarningsLeaveTheHudAloneAndSpendingRefreshesIt) {
  engine::Log::SetStderr(false);
  engine::World world;
  auto* bank = world.CreateObject("Bank")->AddComponent<Bank>();
  EXPECT_EQ(Bank::Instance, bank);
  EXPECT_EQ(bank->MyMoney, 100);
  auto* hud = world.CreateObject("HUD")->AddComponent<UIManager>();
  hud->moneyText = world.CreateObject("Money")->AddComponent<engine::Text>();

  bank->CollectMoney(25);
  EXPECT_EQ(bank->MyMoney, 125);
  // The text starts out empty, so an empty text here proves that CollectMoney did not write to it.
  EXPECT_EQ(hud->moneyText->text, "");  // the caller refreshes the HUD
  bank->DeductMoney(25);
  EXPECT_EQ(bank->MyMoney, 100);
  EXPECT_EQ(hud->moneyText->text, "100$");
}

// Spenders check the balance first; the bank still never goes below 0,
// above its cap or round the edge of an int, whatever it is asked.
TEST(BankTest, TheBalanceStaysWithinItsBoundsAndNeverWraps) {
  engine::Log::SetStderr(false);
  engine::World world;
  auto* bank = world.CreateObject("Bank")->AddComponent<Bank>();
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  struct Case {
    int start;
    void (Bank::*change)(int);
    int amount;
    int after;
  };
  // Negative amounts are ignored both ways, so a deduction of -1 does not add money. kMax on top
  // of kMaxMoney - 10 would overflow a plain int sum, and so would negating kMin. Deducting 200
  // from 100 stops at 0.
  for (const Case& c : {Case{Bank::kMaxMoney, &Bank::CollectMoney, 35, Bank::kMaxMoney},
                        Case{Bank::kMaxMoney - 10, &Bank::CollectMoney, kMax, Bank::kMaxMoney},
                        Case{500, &Bank::CollectMoney, -100, 500}, Case{500, &Bank::CollectMoney, kMin, 500},
                        Case{500, &Bank::DeductMoney, kMin, 500}, Case{500, &Bank::DeductMoney, -1, 500},
                        Case{100, &Bank::DeductMoney, 200, 0}, Case{100, &Bank::DeductMoney, kMax, 0},
                        Case{0, &Bank::DeductMoney, 0, 0}}) {
    // Sets the balance directly, so no case depends on the one before.
    bank->MyMoney = c.start;
    (bank->*c.change)(c.amount);
    EXPECT_EQ(bank->MyMoney, c.after) << c.start << " and " << c.amount;
  }
}

}  // namespace
}  // namespace game::test
