// The world manager's side of flying: getting into and out of the
// helicopter, which hands the player's controls to its flight controller and
// switches the helicopter camera and the HUD's helicopter controls.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/vehicles/HeliController.h"
#include "game/controls/CameraSmoothFollow.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool show) {
  if (o) o->SetActive(show);
}

}  // namespace

void GameManager::EnterExitHeli() {
  if (InTheCar) {
    ExitHeli();
    return;
  }
  EnterHeli();
  if (player) player->ResetFov();
}

void GameManager::EnterHeli() {
  engine::HeliController* h = heliToDrive.Get();
  if (!h) return;
  InTheCar = true;
  h->controlsEnabled = true;
  if (heliCam) {
    heliCam->object().SetActive(true);
    heliCam->target = h->cameraPoint;
    heliCam->SnapToTarget();
  }
  if (player) player->object().SetActive(false);
  if (UIManager* ui = UIManager::Instance.Get()) {
    Show(ui->HeliControls, true);
    Show(ui->FPSControls, false);
    Show(ui->PlayMG_Btn, false);
  }
}

void GameManager::ExitHeli() {
  engine::HeliController* h = heliToDrive.Get();
  if (!h) return;
  InTheCar = false;
  h->controlsEnabled = false;
  if (heliCam) heliCam->object().SetActive(false);
  if (UIManager* ui = UIManager::Instance.Get()) {
    Show(ui->HeliControls, false);
    Show(ui->FPSControls, true);
    // The drive button shows again from the door if the player lands beside it.
    Show(ui->driveButton, false);
    ui->shootBulletsH = ui->shootRockets = false;
  }
  if (AIManager::Instance) AIManager::Instance->ResetDist();
  PlacePlayerBeside(h->transform());
}

}  // namespace game
