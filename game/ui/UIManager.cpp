#include "game/ui/UIManager.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/Bank.h"

namespace game {

ENGINE_REGISTER(UIManager) {
  using Self = UIManager;
  type.Field("moneyText", &Self::moneyText)
      .Field("wantedText", &Self::wantedText)
      .Field("slowMoTxt", &Self::slowMoTxt)
      .Field("SlowMoBTN", &Self::SlowMoBTN)
      .Field("slowMoSlider", &Self::slowMoSlider)
      .Field("FPSControls", &Self::FPSControls)
      .Method("UpdateMoneyText", &Self::UpdateMoneyText)
      .Method("UpdateWantedText", &Self::UpdateWantedText)
      .Method("HighlightSlowMo", &Self::HighlightSlowMo)
      .Method("UpdateSlowMoTimer", &Self::UpdateSlowMoTimer);
}

void UIManager::OnCreate() { Instance = this; }

void UIManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UIManager::UpdateMoneyText() {
  if (Bank::Instance && moneyText) moneyText->text = std::to_string(Bank::Instance->MyMoney) + "$";
}

void UIManager::UpdateWantedText(int v) {
  if (wantedText) wantedText->text = std::to_string(v) + "/5";
}

void UIManager::HighlightSlowMo(bool hl) {
  if (SlowMoBTN) SlowMoBTN->color = hl ? engine::Color{1, 0.9215686f, 0.0156863f, 1} : engine::Color{1, 1, 1, 1};
  if (slowMoTxt) slowMoTxt->SetActive(hl);
}

void UIManager::UpdateSlowMoTimer(float t) {
  if (slowMoSlider) slowMoSlider->fillAmount = t / 20;
}

}  // namespace game
