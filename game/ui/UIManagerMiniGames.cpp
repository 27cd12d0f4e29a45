// The HUD's mini-game stations: entering and leaving the one on offer (the
// prompt that offers it is CheckNearMiniGame, with the other screens).
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {

void UIManager::StartMiniGame(bool start) {
  if (!currentMiniGame) {
    engine::Log::Info("no mini-game on offer to ", start ? "start" : "leave");
    return;
  }
  currentMiniGame->SetActive(start);
  if (GameManager* gm = GameManager::Instance.Get(); gm && gm->player) gm->player->object().SetActive(!start);
  HideUI(start ? 0.0f : 1.0f);
  if (AudioManager* audio = AudioManager::Instance.Get(); audio && audio->dayAmb) audio->dayAmb->object().SetActive(!start);
}

}  // namespace game
