#pragma once
// The money bank of the town: every purchase and earning goes through it.
// Its balance is only made lasting by the explicit saves.
#include "engine/core/Component.h"

namespace game {

class Bank : public engine::Behaviour {
  ENGINE_CLASS(Bank, engine::Behaviour)

 public:
  static inline engine::Ref<Bank> Instance;

  /// The most money a player can hold; earnings past it are not paid.
  static constexpr int kMaxMoney = 999999999;

  int MyMoney = 100;

  /// Adds to the balance, up to kMaxMoney; the caller refreshes the HUD.
  /// A negative amount is no earning and is refused.
  void CollectMoney(int amount);
  /// Takes from the balance, never below 0, and refreshes the HUD's money
  /// line. A negative amount is no cost and is refused.
  void DeductMoney(int money);
  /// The balance this change leaves: within 0 .. kMaxMoney, never wrapped.
  static int Capped(long long money);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
