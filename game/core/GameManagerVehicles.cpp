// The world manager's side of driving: getting into and out of a car, which
// rewires the player, the chase camera, the HUD's control sets and the car's
// own parts, and the hover-height and stunt-mode controls of the car driven.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/DrivingAssist.h"
#include "engine/vehicles/FlipControl.h"
#include "engine/vehicles/FollowAI.h"
#include "engine/vehicles/HoverEngine.h"
#include "engine/vehicles/HoverWheel.h"
#include "engine/vehicles/StuntDetector.h"
#include "engine/vehicles/VehicleBalance.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehicleEngine.h"
#include "game/controls/BasicInput1.h"
#include "game/controls/CameraControl.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/CrowdRange.h"
#include "game/core/ExitSpot.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Counted from getting in: leaving after 10 means the button never appears, because HideCarHud
// cancels the pending call.
constexpr float kCarResetDelay = 30;

// Vehicles carry different sets of parts, so a missing one is skipped and the same enter and exit
// steps serve them all.
template <class Part>
void SetPartEnabled(const engine::SceneObject& car, bool on) {
  if (Part* part = car.GetComponent<Part>()) part->SetEnabled(on);
}

void ClearText(const engine::Ref<engine::Text>& t) {
  if (t) t->text.clear();
}

}  // namespace

// InTheCar is also the flag the helicopter code sets, so it means riding in either kind of
// vehicle. With no carToDrive, EnterCar returns before raising it, and the next press tries to
// enter again.
void GameManager::EnterOrExitCar() {
  if (InTheCar) {
    ExitCar();
    return;
  }
  EnterCar();
  if (player) player->ResetFov();
}

// ExitCar has to undo what is switched here, so a part enabled on entry needs its counterpart
// there. The order within the method matters little except that the null check comes before
// InTheCar is set.
void GameManager::EnterCar() {
  MobileInputGet* c = carToDrive.Get();
  if (!c) return;
  engine::SceneObject& car = c->object();
  InTheCar = true;
  c->SetEnabled(true);
  SetPartEnabled<BasicInput1>(car, true);  // the desktop's shift buttons
  c->ShowDriver(true);
  // A car with a FollowAI would otherwise steer against the player, so its own driver is switched
  // off and its stunt detector runs from the start. Other cars get the driving assist and flip
  // control instead.
  if (auto* ai = car.GetComponent<engine::FollowAI>()) {
    ai->SetEnabled(false);
    SetPartEnabled<engine::StuntDetector>(car, true);
  } else {
    EnableCarScripts(true);
  }
  SetPartEnabled<engine::VehicleBalance>(car, true);
  if (carCam) {
    carCam->SetTargets(&car, c->firstPresonViewTarget);
    carCam->object().SetActive(true);
  }
  // The player object stays inactive for the whole ride, until PlacePlayerBeside switches it on
  // again.
  if (player) player->object().SetActive(false);
  ShowCarHud(*c);
}

// Sets each control that depends on the vehicle by what the car has: boost from its engine, jump
// or drift from backWheel, the height slider from a hover engine.
void GameManager::ShowCarHud(MobileInputGet& c) {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui) return;
  UIManager::Show(ui->CarControls, true);
  UIManager::Show(ui->FPSControls, false);
  ui->Invoke("ShowCarReset", kCarResetDelay);
  if (ui->stuntImg && ui->stuntOff) ui->stuntImg->sprite = ui->stuntOff;
  UIManager::Show(ui->PlayMG_Btn, false);
  // A hover car has no boost: the button of the car driven before must not stay.
  if (auto* fuel = c.object().GetComponentInChildren<engine::VehicleEngine>(true)) {
    ui->ShowNosButton(fuel->canBoost);
    // With UnlimitedNos set, the reserve is put to 1 at each entry, whatever the last drive left
    // in it.
    if (UnlimitedNos) fuel->boostReserve = 1;
  } else {
    ui->ShowNosButton(false);
  }
  const bool twoWheeler = static_cast<bool>(c.backWheel);
  UIManager::Show(ui->carJumpBtn, twoWheeler);
  UIManager::Show(ui->driftBtn, !twoWheeler);
  // Uses the controller the input component refers to, or else the one on the same object. With
  // neither, root is null and the hover setup is skipped.
  engine::VehicleController* root = c.vp ? c.vp.Get() : c.GetComponent<engine::VehicleController>();
  if (engine::HoverEngine* hover = root ? root->Hover() : nullptr) {
    // SetHoverHeight works on this list, so it must be filled before the slider is used. The
    // slider then reads only the front wheel, since the setter gives every wheel the same
    // distance.
    hoverWheels = hover->hoverWheels;
    UIManager::Show(ui->heightSlider, true);
    ui->SetSLiderHeight(hover->minHoverHeight, hover->maxHoverHeight);
    // The slider starts where the car floats now.
    if (ui->hoverSlider && !hoverWheels.empty() && hoverWheels.front())
      ui->hoverSlider->SetValueWithoutNotify(hoverWheels.front()->hoverDistance);
  }
}

// Hands the car back and puts the player on foot. carToDrive is left set, and the player is placed
// only after the car's controls are off and the HUD is back on foot.
void GameManager::ExitCar() {
  MobileInputGet* c = carToDrive.Get();
  if (!c) return;
  engine::SceneObject& car = c->object();
  InTheCar = false;
  c->SetEnabled(false);
  SetPartEnabled<BasicInput1>(car, false);
  c->ShowDriver(false);
  // Leaving ends stunt mode whole: the next drive levels itself in the air again.
  if (c->useAccelerometer) SetStuntMode(*c, false);
  // SetStuntMode resets this too, but it runs only when stunt mode was on, so the reset is
  // repeated for an ordinary drive.
  c->ResetAccelerometerInput();
  c->ResetDriveInput();
  // The same test as in EnterCar, so each car gets back exactly the parts that entry changed.
  if (auto* ai = car.GetComponent<engine::FollowAI>()) {
    ai->SetEnabled(true);  // the traffic car drives on by itself
    if (auto* stunts = car.GetComponent<engine::StuntDetector>()) {
      stunts->ResetScore();
      stunts->SetEnabled(false);
    }
  } else {
    EnableCarScripts(false);
  }
  SetPartEnabled<engine::VehicleBalance>(car, false);
  if (carCam) {
    carCam->target = nullptr;
    carCam->object().SetActive(false);
  }
  HideCarHud();
  if (CrowdRange* crowd = CrowdRange::Current()) crowd->ResetDist();
  PlacePlayerBeside(car.transform());
  if (AudioManager::Instance && AudioManager::Instance->driftMusic) AudioManager::Instance->driftMusic->Stop();
}

void GameManager::HideCarHud() {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui) return;
  ui->stunter = nullptr;
  ClearText(ui->stuntTxt);
  ClearText(ui->stuntScoreText);
  UIManager::Show(ui->CarControls, false);
  UIManager::Show(ui->FPSControls, true);
  UIManager::Show(ui->driveButton, false);
  // Without this, a ride shorter than kCarResetDelay would bring up the reset button while the
  // player is walking.
  ui->CancelInvoke("ShowCarReset");
  UIManager::Show(ui->carResetBtn, false);
  UIManager::Show(ui->heightSlider, false);
}

// Shared with ExitHeli. Position, view and motion are all set while the player is inactive, and
// activation comes last, so the player appears already standing at the exit spot.
void GameManager::PlacePlayerBeside(const engine::Transform& vehicle) {
  if (!player) return;
  engine::Transform& body = player->transform();
  // The spot is found with the player still switched off, so its own capsule is not in the way.
  body.SetPositionAndRotation(ExitSpot(vehicle), vehicle.rotation());
  Look* look = FxManager::Instance && FxManager::Instance->look ? FxManager::Instance->look.Get() : player->look.Get();
  // Both values take the vehicle's heading, so the view agrees with the body rotation set above
  // instead of the heading from before the ride.
  if (look) look->yaw = look->fYaw = vehicle.eulerAngles().y;
  // The ride was no fall, and the walk does not pick up where it left off.
  player->airTime = 0;
  if (player->controller) player->controller->m_MoveDir = engine::Vec3(0);
  player->object().SetActive(true);
}

void GameManager::EnableCarScripts(bool active) {
  if (!carToDrive) return;
  SetPartEnabled<engine::DrivingAssist>(carToDrive->object(), active);
  SetPartEnabled<engine::FlipControl>(carToDrive->object(), active);
}

void GameManager::SetHoverHeight(float h) {
  for (const auto& wheel : hoverWheels)
    if (wheel) wheel->hoverDistance = h;
}

// Flips the current mode and returns the new state, so false means either just switched off or no
// car to drive.
bool GameManager::ActivateStunts() {
  MobileInputGet* c = carToDrive.Get();
  if (!c) return false;
  SetStuntMode(*c, !c->useAccelerometer);
  return c->useAccelerometer;
}

// The button and ExitCar both come through here, which keeps the input flag, flip correction,
// detector and HUD in step.
void GameManager::SetStuntMode(MobileInputGet& c, bool on) {
  engine::SceneObject& car = c.object();
  c.useAccelerometer = on;
  auto* stunts = car.GetComponent<engine::StuntDetector>();
  auto* flip = car.GetComponent<engine::FlipControl>();
  UIManager* ui = UIManager::Instance.Get();
  if (on) {
    if (ui) ui->stunter = stunts;
    // Rotation correction would level the car in the middle of a trick, so it is off for as long
    // as stunt mode lasts.
    if (flip) flip->SetRotationCorrectionEnabled(false);
    if (stunts) stunts->SetEnabled(true);
    return;
  }
  c.ResetAccelerometerInput();
  if (flip) flip->SetRotationCorrectionEnabled(true);
  if (stunts) {
    stunts->SetEnabled(false);
    stunts->ClearDrift();
  }
  if (ui) {
    ui->stunter = nullptr;
    ClearText(ui->stuntTxt);
  }
}

}  // namespace game
