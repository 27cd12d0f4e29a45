/*
 * Holds the balance as a plain running total that other code reaches through Instance.
 */
#include "game/economy/Bank.h"

#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(Bank) {
  type.Field("MyMoney", &Bank::MyMoney)
      .Method("CollectMoney", &Bank::CollectMoney)
      .Method("DeductMoney", &Bank::DeductMoney);
}

void Bank::OnCreate() { Instance = this; }

void Bank::OnDestroy() {
  // A bank destroyed after another took over must not clear the newer one's entry.
  if (Instance == this) Instance = nullptr;
}

void Bank::CollectMoney(int amount) { MyMoney += amount; }

void Bank::DeductMoney(int money) {
  MyMoney -= money;
  if (UIManager::Instance) UIManager::Instance->UpdateMoneyText();
}

}  // namespace game
