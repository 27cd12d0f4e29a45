/*
 * Keeps the town's money in one number, which CollectMoney and DeductMoney change through a 64-bit
 * sum clamped by Capped.
 */
#include "game/economy/Bank.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/GameHud.h"


namespace game {

ENGINE_REGISTER(Bank) {
  type.Field("MyMoney", &Bank::MyMoney)
      .Range(0, Bank::kMaxMoney)
      .Method("CollectMoney", &Bank::CollectMoney)
      .Method("DeductMoney", &Bank::DeductMoney);
}

void Bank::OnCreate() { Instance = this; }

// Instance is cleared only while it points here, so a newer bank stays registered.
void Bank::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

int Bank::Capped(long long money) { return static_cast<int>(std::clamp<long long>(money, 0, kMaxMoney)); }

void Bank::CollectMoney(int amount) {
  if (amount < 0) {
    engine::Log::Warning("Bank.CollectMoney: ", amount, " is no earning; the balance stays ", MyMoney);
    return;
  }
  // 0LL makes the sum 64-bit: 999999999 + 2000000000 would overflow an int, but here it clamps to
  // 999999999.
  MyMoney = Capped(0LL + MyMoney + amount);
}

void Bank::DeductMoney(int money) {
  if (money < 0) {
    engine::Log::Warning("Bank.DeductMoney: ", money, " is no cost; the balance stays ", MyMoney);
    return;
  }
  MyMoney = Capped(0LL + MyMoney - money);
  if (GameHud* hud = GameHud::Current()) hud->UpdateMoneyText();
}

}  // namespace game
