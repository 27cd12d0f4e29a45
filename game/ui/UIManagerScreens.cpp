// The HUD's full-screen panels and maps: pause, game over, tutorial, the
// phone, the mini-game prompt, the news and the mini-map.
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/TimeKeeper.h"
#include "game/economy/Inventory.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// The minimap turns with where the player's body faces.
float PlayerHeading(const engine::Transform& player) { return player.eulerAngles().y; }

constexpr float kMiniMapScale = -1.285f;  // canvas units per metre of the town's map picture
constexpr float kMiniGameReach = 15;
const char* const kDefaultNews = "Could not connect to the server!\nPlease Connect to the Internet";

}  // namespace

void UIManager::SaveGame() {
  if (Inventory::Instance && Inventory::Instance->SaveGameAll()) ShowMessage();
}

void UIManager::PauseGame() {
  if (anim) anim->SetBool("Pause", true);
  TimeKeeper::Stop(*this, "pause");
}

// A slow motion held under the pause goes on at its own scale; another screen
// still up keeps time stopped.
void UIManager::ResumeGame() {
  if (anim) anim->SetBool("Pause", false);
  TimeKeeper::Release(*this, "pause");
}

void UIManager::GameOver() {
  SetTrigger("GameOver");
  if (gameOverTxt && !gameOverMsgs.empty())
    gameOverTxt->text = gameOverMsgs[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(gameOverMsgs.size()) - 1))];
}

void UIManager::ShowTutorial(bool show) { Show(Tutorial, show); }

void UIManager::NavTutorial(int next) {
  if (tutPages.empty()) return;
  const int last = static_cast<int>(tutPages.size()) - 1;
  Show(tutPages[static_cast<size_t>(std::clamp(pgid, 0, last))], false);
  pgid = std::clamp(pgid + next, 0, last);
  Show(tutPages[static_cast<size_t>(pgid)], true);
}

void UIManager::ShowMobile(bool show) {
  if (anim) anim->SetBool("ShowMob", show);
  // The cheat field keeps the keyboard while the phone is up, and gives it back as it goes.
  if (!show && cheatInput && cheatInput->isFocused()) cheatInput->DeactivateInputField();
  if (AudioManager::Instance) AudioManager::Instance->PlayGlobalAudio(AudioManager::Instance->woosh);
  if (!show) DigitalButtonSound();
  RefreshClock();
}

void UIManager::CheckNearMiniGame() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || gm->InTheCar) return;  // the prompt keeps its state while driving
  for (const ObjectRef& station : MiniGames) {
    if (!station || gm->DistanceFromPlayer(station->transform().position()) >= kMiniGameReach) continue;
    currentMiniGame = station;
    const bool wanted = gm->wantedLevel >= 1;
    Show(wanted_msg, wanted);
    Show(PlayMG_Btn, !wanted);
    return;
  }
  Show(wanted_msg, false);
  Show(PlayMG_Btn, false);
}

void UIManager::GetNews() {
  std::string news = engine::RemoteSettings::GetString("news", kDefaultNews);
  for (char& c : news)
    if (c == '$') c = '\n';
  if (newsText) newsText->text = news;
}

void UIManager::UpdateMiniMap() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->player) return;
  const engine::Transform& player = gm->player->transform();
  engine::Vec3 p = player.position();
  if (miniMap)
    if (auto* rect = miniMap->GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({kMiniMapScale * p.x, kMiniMapScale * p.z});
  if (miniMapRotAnchor) miniMapRotAnchor->transform().SetLocalRotation(engine::math::Euler(0, 0, PlayerHeading(player)));
}

// --- Stunt mode and the hover car ---

void UIManager::ActivateStuntMode() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  const bool on = gm->ActivateStunts();
  if (stuntImg) stuntImg->sprite = on ? stuntOn : stuntOff;
  if (!on) {
    if (stuntScoreText) stuntScoreText->text.clear();
    return;
  }
  if (stuntScoreText) stuntScoreText->text = "分数: 0";
  // The help comes once per device, with time stopped until it is closed.
  if (engine::Prefs::GetInt(MyPlayerPrefs::FirstStunt, MyPlayerPrefs::kDefaultFirstStunt) == 1) {
    Show(stuntHelp, true);
    engine::Prefs::SetInt(MyPlayerPrefs::FirstStunt, 0);
    FxManager::EndSlowMotion();
    TimeKeeper::Stop(*this, "stunt help");
  }
}

void UIManager::HideStuntHelp() {
  Show(stuntHelp, false);
  FxManager::EndSlowMotion();
  TimeKeeper::Release(*this, "stunt help");
}

void UIManager::OnHoverChanged() {
  if (GameManager::Instance && hoverSlider) GameManager::Instance->SetHoverHeight(hoverSlider->value());
}

}  // namespace game
