/*
 * Builds a whole scene in its constructor, runs it for a tenth of a second so that it has settled,
 * and leaves derived tests with pointers to the parts they read and change. The builders run in
 * order of need: the world manager is handed the player and its shooter, so they come first. A
 * test calls the phone, lets time pass with Run, then reads fields or counts vehicles with Copies.
 * Preferences, gravity, time scale, the advertising service and the screen capturer belong to the
 * process rather than to the scene, so the destructor puts them back for the next test.
 */
#pragma once
// A street in miniature for the phone: a floor, the player with its motor,
// its first-person camera (the weapon handler with the bare hands) and its
// selfie camera, the HUD with the cheat field, the action strip, the selfie
// controls and the watermark, the bank, the notice line, the population
// manager, the world manager with the real order templates, and the phone
// itself with its apps and share screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/Shooter.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/economy/Bank.h"
#include "game/phone/IVorn.h"
#include "game/phone/ShareImage.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/ui/TipsMgr.h"
#include "game/ui/UIManager.h"

namespace game::test {

using engine::SceneObject;
using engine::Vec3;

class PhoneFixture : public ::testing::Test {
 protected:
  // One step is 20 ms. Run works in whole steps, so 0.1 s is five frames.
  static constexpr float kFrame = 1 / 50.0f;
  static constexpr const char* kKart = "templates/vehicles/orders/kart.json";
  static constexpr const char* kWedge = "templates/vehicles/orders/wedge.json";
  static constexpr const char* kChair = "templates/vehicles/orders/chair.json";
  static constexpr const char* kRacer = "templates/vehicles/orders/racer.json";
  static constexpr const char* kTitan = "templates/vehicles/orders/titan.json";

  PhoneFixture() {
    engine::Log::SetStderr(false);
    // A fixed seed makes whatever draws on this generator repeat from run to run.
    engine::Random::Seed(7);
    // Preferences of the test's own, never the machine's.
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-phone-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and prefsDir
    // may be copied from the pattern only afterwards. An ASSERT cannot stand here, because it
    // returns and a constructor may not.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    prefsDir = pattern;
    engine::Prefs::Load(prefsDir + "/prefs.json");
    // A video lasts 1 s and ends with its reward. A test that wants a refusal configures the
    // service again with false.
    engine::AdService::Configure(1, true);
    engine::PhysicsWorld::Attach(world);
    SceneObject* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    // With its centre at -0.5 and a height of 1, the floor's top lies at height 0, and it reaches
    // 100 units each way from the player's start.
    floor->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    MakePlayer();
    MakeHud();
    bank = world.CreateObject("Bank")->AddComponent<Bank>();
    tips = world.CreateObject("Tips")->AddComponent<TipsMgr>();
    tips->Tips = world.CreateObject("TipsLine")->AddComponent<engine::Text>();
    // The line starts hidden, so a test can take its active flag as the sign that a notice was
    // shown.
    tips->Tips->object().SetActive(false);
    people = world.CreateObject("AIManager")->AddComponent<AIManager>();
    MakeWorldManager();
    MakePhone();
    Run(0.1f);
  }

  ~PhoneFixture() override {
    engine::Physics::SetGravity({0, -9.81f, 0});
    engine::Time::SetTimeScale(1);
    engine::AdService::Reset();
    // A derived test may have set a capturer that points into itself. That part of the object is
    // already destroyed when this base destructor runs, so the capturer must not outlive it.
    ShareImage::SetCapturer(nullptr);
    engine::Prefs::Reset();
    std::error_code error;
    // The overload with an error code reports a failure instead of throwing, and a throw out of a
    // destructor would end the program.
    std::filesystem::remove_all(prefsDir, error);
  }

  // Both cameras hang under the body and the weapon holder hangs under the eyes, so turning or
  // scaling the body carries them along. The PlayerController comes last because it is given the
  // motor and the two cameras.
  void MakePlayer() {
    body = world.CreateObject("Player");
    body->tag = "Player";
    body->transform().SetPosition({0, 1, 0});
    motor = body->AddComponent<FirstPersonController>();
    motor->m_UseHeadBob = false;
    SceneObject* eyes = world.CreateObject("Eyes");
    eyes->tag = "MainCamera";
    eyes->transform().SetParent(&body->transform(), false);
    // The offset is local: with the body's centre at height 1 and normal size, the eyes are at
    // 1.7.
    eyes->transform().SetLocalPosition({0, 0.7f, 0});
    auto* fpsCam = eyes->AddComponent<engine::Camera>();
    shooter = eyes->AddComponent<Shooter>();
    weaponHolder = world.CreateObject("WeaponHolder");
    weaponHolder->transform().SetParent(&eyes->transform(), false);
    SceneObject* handsRig = world.CreateObject("Slap_Rig");
    handsRig->transform().SetParent(&weaponHolder->transform(), false);
    hands = handsRig->AddComponent<Weapon>();
    hands->type = WeaponType::Hand;
    shooter->Guns = {hands};
    shooter->CurrentGun = hands;
    SceneObject* selfie = world.CreateObject("SelfieCam");
    selfie->transform().SetParent(&body->transform(), false);
    selfie->SetActive(false);
    selfieCam = selfie->AddComponent<engine::Camera>();
    player = body->AddComponent<PlayerController>();
    player->controller = motor;
    player->fpsCam = fpsCam;
    player->selfieCam = selfieCam;
  }

  // An empty object is enough for a panel here, since the tests look only at whether it is active.
  SceneObject* Panel(const char* name, bool active) {
    SceneObject* o = world.CreateObject(name);
    o->SetActive(active);
    return o;
  }

  void MakeHud() {
    SceneObject* root = world.CreateObject("HUD");
    hud = root->AddComponent<UIManager>();
    hud->actionText = world.CreateObject("ActionText")->AddComponent<engine::Text>();
    hud->cheatInput = world.CreateObject("CheatInput")->AddComponent<engine::InputField>();
    hud->Hud = Panel("Hud", true);
    hud->FPSControls = Panel("FPSControls", true);
    hud->Map = Panel("Map", false);
    hud->selfieUi = Panel("SelfieUi", false);
    hud->logo = Panel("Logo", false);
    // The HUD fields are handles, so Get() supplies the plain pointers for the list. The slider
    // below goes under the selfie layer instead and is hidden along with it.
    for (SceneObject* layer : {hud->Hud.Get(), hud->FPSControls.Get(), hud->Map.Get(), hud->selfieUi.Get(), hud->logo.Get()})
      layer->transform().SetParent(&root->transform(), false);
    SceneObject* slider = world.CreateObject("CamSlider");
    slider->transform().SetParent(&hud->selfieUi->transform(), false);
    hud->camSLider = slider->AddComponent<engine::Slider>();
  }

  void MakeWorldManager() {
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->player = player;
    gm->shooter = shooter;
    gm->O_Kart = engine::Template::Load(kKart);
    gm->O_Lambo = engine::Template::Load(kWedge);
    gm->O_Chair = engine::Template::Load(kChair);
    gm->O_Formula = engine::Template::Load(kRacer);
    // Nineteen slots with only the last one filled. Index 18 is the vehicle that the monstertruck
    // code delivers, and slots 0 to 17 stay empty.
    gm->garageCars.resize(19);
    gm->garageCars[18] = engine::Template::Load(kTitan);
    // Keep the order when editing: nothinghere stands eleventh, one past the ten codes that the
    // tests treat as cheats.
    gm->cheatCodes = {"moonwalk", "pocketsize", "skyscraper", "quickfeet", "ironpalm",
                      "bigtown",  "tinytown",   "monstertruck", "sirens", "endlessboost", "nothinghere"};
  }

  void MakePhone() {
    SceneObject* o = world.CreateObject("Mobile");
    o->SetActive(false);  // fields first, as a scene sets them
    share = o->AddComponent<ShareImage>();
    phone = o->AddComponent<IVorn>();
    phone->carApp = Panel("CarApp", false);
    phone->cheatApp = Panel("CheatApp", false);
    phone->coinApp = Panel("CoinApp", false);
    phone->viewPic = Panel("ViewPic", false);
    SceneObject* picture = world.CreateObject("Picture");
    picture->transform().SetParent(&phone->viewPic->transform(), false);
    // The picture and the failure notice are children of the share panel, so neither can be seen
    // while that panel is closed.
    share->image = picture->AddComponent<engine::RawImage>();
    share->failNotice = Panel("FailNotice", false);
    share->failNotice->transform().SetParent(&phone->viewPic->transform(), false);
    o->SetActive(true);
  }

  /// Frames of game time, with the advertising stand-in advanced as the game loop does.
  void Run(float seconds) {
    // Adding a half rounds to the nearest frame, so a quotient that comes out just under a whole
    // number does not lose one: 0.04 s gives 2 frames and 1.2 s gives 60.
    for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) {
      // The service moves first, so a reward granted in this step is already in force when the
      // world runs the same frame.
      engine::AdService::Update(kFrame);
      world.Frame(kFrame);
    }
  }

  /// Types `code` into the cheat field and presses the cheat app's enter key; the message shown.
  std::string EnterCheat(const std::string& code) {
    hud->cheatInput->SetText(code);
    // Clearing the old message keeps an answer to an earlier code from passing for a new one. No
    // frame runs before the text is read, so the phone has to answer within the call.
    hud->actionText->text.clear();
    phone->ProcessEnteredCheat();
    return hud->actionText->text;
  }

  /// The live copies of the template at `path`.
  std::vector<SceneObject*> Copies(const char* path) const {
    std::vector<SceneObject*> found;
    engine::TemplateRef t = engine::Template::Load(path);
    const std::string& name = t->prototype()->name;
    // Matching goes by the prototype's name. Prototypes, dead objects and anything with a parent
    // are passed over, so a vehicle counts once, by its root, and the result keeps the order of
    // AllObjects.
    for (SceneObject* o : world.AllObjects())
      if (!o->isPrototype() && o->Alive() && o->name == name && !o->transform().parent()) found.push_back(o);
    return found;
  }

  std::string prefsDir;
  engine::World world;
  // The pointers from here down are borrowed. The world holds the objects, so nothing here deletes
  // them, and a pointer is no longer usable once a test has destroyed its object.
  SceneObject* body = nullptr;
  FirstPersonController* motor = nullptr;
  Shooter* shooter = nullptr;
  SceneObject* weaponHolder = nullptr;
  Weapon* hands = nullptr;
  engine::Camera* selfieCam = nullptr;
  PlayerController* player = nullptr;
  UIManager* hud = nullptr;
  Bank* bank = nullptr;
  TipsMgr* tips = nullptr;
  AIManager* people = nullptr;
  GameManager* gm = nullptr;
  IVorn* phone = nullptr;
  ShareImage* share = nullptr;
};

}  // namespace game::test
