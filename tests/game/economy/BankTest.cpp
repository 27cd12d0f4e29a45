/*
 * Follows the balance through one earning and one expense: 100 + 25 = 125 leaves the HUD text
 * empty, and 125 - 200 = -75 is accepted and written to it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/economy/Bank.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

TEST(BankTest, EarningsLeaveTheHudAloneAndSpendingRefreshesItWithoutBounds) {
  engine::Log::SetStderr(false);
  engine::World world;
  auto* bank = world.CreateObject("Bank")->AddComponent<Bank>();
  EXPECT_EQ(Bank::Instance, bank);
  EXPECT_EQ(bank->MyMoney, 100);
  auto* hud = world.CreateObject("HUD")->AddComponent<UIManager>();
  // The label starts empty, so text found in it later shows that a bank call wrote it.
  hud->moneyText = world.CreateObject("Money")->AddComponent<engine::Text>();

  bank->CollectMoney(25);
  EXPECT_EQ(bank->MyMoney, 125);
  EXPECT_EQ(hud->moneyText->text, "");  // the caller refreshes the HUD
  bank->DeductMoney(200);
  EXPECT_EQ(bank->MyMoney, -75);  // spenders check the balance, the bank does not
  EXPECT_EQ(hud->moneyText->text, "-75$");
}

}  // namespace
}  // namespace game::test
