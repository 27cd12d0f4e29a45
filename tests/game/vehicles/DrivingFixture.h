/*
 * Builds a small drivable scene in the constructor, so a test body only has to place a vehicle and
 * step time. Ground, player, HUD and chase camera come first, then the GameManager is wired to the
 * camera and the player, and ten frames run before the test begins. Vehicle() adds a car from a
 * template, AtHand() also hands it to the GameManager, and Run() moves input and world on together
 * through Step(). The objects belong to the world, and the pointers kept here only refer to them.
 */
#pragma once
// A flat ground with the player on it, the HUD's car and on-foot control sets
// with the touch-input holder and a gas pedal, the chase camera rig, the
// world manager, and the town's vehicle templates loaded from content.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/TouchInput.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehiclePhysics.h"
#include "game/controls/BasicCameraInput.h"
#include "game/controls/CameraControl.h"
#include "game/controls/MobileInputGet.h"
#include "game/controls/TouchPedal.h"
#include "game/core/GameManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game::test {

using engine::SceneObject;
using engine::Vec3;

class DrivingTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  DrivingTest() {
    // Log, random seed, input and step factor are process-wide, so they are set before anything is
    // built and no test inherits them from the one before.
    engine::Log::SetStderr(false);
    engine::Random::Seed(11);
    engine::Input::Reset();
    engine::Input::RegisterJoystickKit();
    engine::VehiclePhysics::ResetStepFactor();
    engine::PhysicsWorld::Attach(world);
    // Centred at -0.5 with a thickness of 1, the box has its top at y = 0, so heights in the tests
    // read as heights above the street.
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    MakePlayer();
    MakeHud();
    MakeChaseCamera();
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->carCam = chase;
    gm->carCamInput = chaseInput;
    gm->player = player;
    Run(0.2f);
  }

  // Time scale and input outlive the fixture, so they are put back here for whichever test runs
  // next.
  ~DrivingTest() override {
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
  }

  SceneObject* Box(const char* name, Vec3 centre, Vec3 size) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetPosition(centre);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }

  void MakePlayer() {
    body = world.CreateObject("Player");
    body->tag = "Player";
    body->transform().SetPosition({0, 1.0f, -20});
    auto* mover = body->AddComponent<engine::CapsuleMover>();
    mover->height = 1.8f;
    mover->radius = 0.4f;
    SceneObject* eyes = world.CreateObject("Eyes");
    eyes->tag = "MainCamera";
    eyes->transform().SetParent(&body->transform(), false);
    eyes->transform().SetLocalPosition({0, 0.7f, 0});
    eyes->AddComponent<engine::Camera>();
    look = eyes->AddComponent<Look>();
    body->AddComponent<FirstPersonController>()->m_UseHeadBob = false;
    player = body->AddComponent<PlayerController>();
  }

  SceneObject* Panel(const char* name, bool shown, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    o->SetActive(shown);
    return o;
  }

  void MakeHud() {
    SceneObject* root = world.CreateObject("HUD");
    touch = root->AddComponent<engine::TouchInput>();
    ui = root->AddComponent<UIManager>();
    ui->CarControls = Panel("CarControls", false);
    ui->FPSControls = Panel("FPSControls", true);
    // These buttons start hidden, so one found active in a test was shown by the code under test.
    for (auto* button : {&ui->driveButton, &ui->nosButton, &ui->carJumpBtn, &ui->driftBtn, &ui->carResetBtn,
                         &ui->PlayMG_Btn, &ui->stuntHelp})
      *button = Panel("Button", false);
    ui->backViewCamBtn = Panel("BackView", true);
    ui->heightSlider = Panel("HeightSlider", false);
    // The slider itself is active but sits under the hidden HeightSlider, so it appears and
    // vanishes with that parent.
    ui->hoverSlider = Panel("HoverSlider", true, ui->heightSlider.Get())->AddComponent<engine::Slider>();
    ui->hoverSlider->onValueChanged.AddListener([this](float) { ui->OnHoverChanged(); });
    ui->stuntTxt = world.CreateObject("StuntTxt")->AddComponent<engine::Text>();
    ui->stuntScoreText = world.CreateObject("StuntScore")->AddComponent<engine::Text>();
    // The gas pedal of the car controls, held by W or the stick.
    gas = Panel("Gas", true, ui->CarControls.Get())->AddComponent<TouchPedal>();
    gas->axis = "Vertical";
    // This links the "Vertical" axis to the car: axis, pedal, then touch holder. Tests can
    // therefore press the gas with Input::SetAxis once CarControls is shown.
    gas->onAmount.AddListener([this](float v) { touch->SetAccelerate(v); });
  }

  void MakeChaseCamera() {
    SceneObject* rig = world.CreateObject("CarCamera");
    rig->SetActive(false);
    chase = rig->AddComponent<CameraControl>();
    chase->iniHeight = 2;
    chase->iniDist = 6;
    chaseInput = rig->AddComponent<BasicCameraInput>();
    chaseInput->xInputAxis = "Camera X";
    chaseInput->yInputAxis = "Camera Y";
    SceneObject* cam = world.CreateObject("Camera");
    // The player's eyes carry the same tag. The rig starts inactive, so this camera can become the
    // main one only after a car is entered.
    cam->tag = "MainCamera";
    cam->transform().SetParent(&rig->transform(), false);
    cam->AddComponent<engine::Camera>()->nearClipPlane = 0.1f;
  }

  /// A copy of a vehicle template from content, standing at `at` facing `yaw`.
  MobileInputGet* Vehicle(const std::string& file, Vec3 at, float yaw = 0) {
    // Collects the log while the template loads, so that a failed load prints its reasons with the
    // expectation.
    engine::LogCapture log;
    auto t = engine::Template::Load("templates/vehicles/" + file);
    EXPECT_TRUE(t) << file << ::testing::PrintToString(log.Lines());
    // ASSERT_TRUE cannot be used in a function that returns a value, hence EXPECT_TRUE and an
    // early return. The result is null when loading fails or the object has no MobileInputGet.
    if (!t) return nullptr;
    SceneObject* o = t->Instantiate(at, engine::math::Euler(0, yaw, 0));
    return o ? o->GetComponent<MobileInputGet>() : nullptr;
  }

  /// A vehicle settled on the ground and made the one at hand.
  MobileInputGet* AtHand(const std::string& file, Vec3 at = {0, 1, 0}, float yaw = 0) {
    MobileInputGet* car = Vehicle(file, at, yaw);
    // Fifty steps let the car drop and settle before it is handed over. Setting carToDrive
    // directly skips the walk to the door.
    Run(1);
    gm->carToDrive = car;
    return car;
  }

  engine::VehicleController& Root(MobileInputGet& car) { return *car.GetComponent<engine::VehicleController>(); }

  void Step() {
    // Input moves on first, so the world frame sees this step's values.
    engine::Input::BeginFrame(kStep);
    world.Frame(kStep);
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest step, so a quotient a hair under a whole number does not
    // lose one: 0.2 s gives 10 steps.
    for (int n = static_cast<int>(seconds / kStep + 0.5f); n > 0; --n) Step();
  }

  // Declared before the audio system, which refers to it, so it is destroyed after it.
  engine::World world;
  engine::AudioSystem audio{world};
  SceneObject* body = nullptr;
  Look* look = nullptr;
  PlayerController* player = nullptr;
  engine::TouchInput* touch = nullptr;
  UIManager* ui = nullptr;
  TouchPedal* gas = nullptr;
  CameraControl* chase = nullptr;
  BasicCameraInput* chaseInput = nullptr;
  GameManager* gm = nullptr;
};

}  // namespace game::test
