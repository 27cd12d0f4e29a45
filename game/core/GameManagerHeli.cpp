// The world manager's side of flying: getting into and out of the
// helicopter, which hands the player's controls to its flight controller and
// switches the helicopter camera and the HUD's helicopter controls.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/vehicles/HeliController.h"
#include "game/controls/CameraSmoothFollow.h"
#include "game/core/CrowdRange.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {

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
    UIManager::Show(ui->HeliControls, true);
    UIManager::Show(ui->FPSControls, false);
    UIManager::Show(ui->PlayMG_Btn, false);
  }
}

void GameManager::ExitHeli() {
  engine::HeliController* h = heliToDrive.Get();
  if (!h) return;
  InTheCar = false;
  h->controlsEnabled = false;
  if (heliCam) heliCam->object().SetActive(false);
  if (UIManager* ui = UIManager::Instance.Get()) {
    UIManager::Show(ui->HeliControls, false);
    UIManager::Show(ui->FPSControls, true);
    // The drive button shows again from the door if the player lands beside it.
    UIManager::Show(ui->driveButton, false);
    ui->shootBulletsH = ui->shootRockets = false;
  }
  if (CrowdRange* crowd = CrowdRange::Current()) crowd->ResetDist();
  PlacePlayerBeside(h->transform());
}

}  // namespace game
