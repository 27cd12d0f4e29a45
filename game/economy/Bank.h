#pragma once
// The money bank of the town: every purchase and earning goes through it.
// Its balance is only made lasting by the explicit saves.
#include "engine/core/Component.h"

namespace game {

class Bank : public engine::Behaviour {
  ENGINE_CLASS(Bank, engine::Behaviour)

 public:
  static inline engine::Ref<Bank> Instance;

  int MyMoney = 100;

  /// Adds to the balance; the caller refreshes the HUD.
  void CollectMoney(int amount);
  /// Takes from the balance and refreshes the HUD's money line.
  void DeductMoney(int money);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
