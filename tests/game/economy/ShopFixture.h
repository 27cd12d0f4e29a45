#pragma once
// One load of a small town with the shop: the player's camera with its weapon
// handler, grabber and four weapons, the bank, the HUD's money line, the
// notice line, two display weapons with labels and two property dealers in
// front of the camera. Each test runs several loads in one temporary data
// and preferences folder, the way a player restarts the game.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/combat/Shooter.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/economy/Bank.h"
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/economy/PropertyDealer.h"
#include "game/economy/SaveFiles.h"
#include "game/player/Grabber.h"
#include "game/ui/TipsMgr.h"
#include "game/ui/UIManager.h"

namespace game::test {

using engine::SceneObject;

struct TownLoad {
  static constexpr float kFrame = 1 / 60.0f;

  TownLoad() {
    engine::PhysicsWorld::Attach(world);
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    bank = world.CreateObject("Bank")->AddComponent<Bank>();
    hud = world.CreateObject("HUD")->AddComponent<UIManager>();
    hud->moneyText = world.CreateObject("MoneyText")->AddComponent<engine::Text>();
    hud->bulletCountText = world.CreateObject("BulletCount")->AddComponent<engine::Text>();
    tips = world.CreateObject("Tips")->AddComponent<TipsMgr>();
    tips->Tips = world.CreateObject("TipsLine")->AddComponent<engine::Text>();
    MakePlayer();
    MakeShop();
    world.Frame(kFrame);
  }

  Weapon* MakeWeapon(const char* name, WeaponType type, int magSize, int ammo) {
    SceneObject* o = world.CreateObject(name);
    o->SetActive(type == WeaponType::Hand);
    o->transform().SetParent(&eyes->transform(), false);
    auto* w = o->AddComponent<Weapon>();
    w->type = type;
    w->magSize = magSize;
    w->ammo = ammo;
    return w;
  }

  void MakePlayer() {
    eyes = world.CreateObject("Eyes");
    eyes->tag = "MainCamera";
    eyes->transform().SetPosition({0, 1.6f, 0});
    eyes->AddComponent<engine::Camera>();
    shooter = eyes->AddComponent<Shooter>();
    eyes->AddComponent<Grabber>();
    hands = MakeWeapon("Slap_Rig", WeaponType::Hand, 6, 100);
    pistol = MakeWeapon("Pistol_Rig", WeaponType::Pistol, 10, 100);
    pistol->shopAmmo = 24;
    rifle = MakeWeapon("Rifle_Rig", WeaponType::Rifle, 30, 120);
    grenade = MakeWeapon("Grenade_Rig", WeaponType::Grenade, 1, 100);
    grenade->shopAmmo = 5;
    grenade->fakeGrenade = world.CreateObject("FakeGrenade");
    shooter->Guns = {hands, pistol, rifle, grenade};
    shooter->CurrentGun = hands;
    gm->shooter = shooter;
  }

  GunId* Display(const char* name, int price, float x) {
    SceneObject* o = world.CreateObject(name);
    o->tag = "WPN";
    o->transform().SetPosition({x, 1.6f, 30});
    o->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    auto* gun = o->AddComponent<GunId>();
    gun->price = price;
    gun->bought = false;
    return gun;
  }

  // A dealer straight ahead at `distance`, in front of the property it locks.
  PropertyDealer* Dealer(const char* name, int price, float distance) {
    SceneObject* o = world.CreateObject(name);
    o->tag = "Propt";
    o->transform().SetPosition({0, 1.6f, distance});
    o->AddComponent<engine::BoxCollider>()->size = {1, 2, 0.2f};
    auto* dealer = o->AddComponent<PropertyDealer>();
    dealer->price = price;
    dealer->lockObject = world.CreateObject(std::string(name) + "Lock");
    dealer->particlePos = o;
    return dealer;
  }

  void MakeShop() {
    pistolDisplay = Display("PistolDisplay", 500, 10);
    rifleDisplay = Display("RifleDisplay", 900, 20);
    houseDealer = Dealer("HouseDealer", 2000, 5);
    houseLock = houseDealer->lockObject.Get();
    garageDealer = Dealer("GarageDealer", 3000, 8);
    // Created switched off so that its fields are set before it starts, as a scene sets them.
    SceneObject* shop = world.CreateObject("Shop");
    shop->SetActive(false);
    inventory = shop->AddComponent<Inventory>();
    inventory->guns = {pistolDisplay, rifleDisplay};
    for (const char* label : {"PistolPrice", "RiflePrice"})
      inventory->gunText.push_back(world.CreateObject(label)->AddComponent<engine::Text>());
    inventory->soldColor = {1, 0, 0, 1};
    inventory->RealGuns = {pistol, rifle};
    inventory->Dealers = {houseDealer, garageDealer};
    shop->SetActive(true);
    engine::Physics::SyncTransforms();
  }

  /// Selects the weapon as the HUD's weapon button would.
  void Select(Weapon* w) {
    for (size_t n = 0; n < shooter->Guns.size() && shooter->CurrentGun != w; ++n) shooter->SwitchWeapon(true);
    world.Frame(kFrame);  // its first frame: the first activation completes
  }

  void Run(int frames) {
    for (int n = 0; n < frames; ++n) world.Frame(kFrame);
  }

  engine::World world;
  GameManager* gm = nullptr;
  Bank* bank = nullptr;
  UIManager* hud = nullptr;
  TipsMgr* tips = nullptr;
  SceneObject* eyes = nullptr;
  Shooter* shooter = nullptr;
  Weapon *hands = nullptr, *pistol = nullptr, *rifle = nullptr, *grenade = nullptr;
  GunId *pistolDisplay = nullptr, *rifleDisplay = nullptr;
  engine::Ref<PropertyDealer> houseDealer, garageDealer;
  SceneObject* houseLock = nullptr;  // a bought one leaves at load
  Inventory* inventory = nullptr;
};

class ShopTest : public ::testing::Test {
 protected:
  ShopTest() {
    engine::Log::SetStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-shop-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::Paths::SetDataDir(root + "/data");
  }

  ~ShopTest() override {
    town.reset();
    engine::Prefs::Reset();
    engine::Paths::SetDataDir("");
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }

  /// Quits and starts the game again: the preferences are read back from disk.
  TownLoad& Start() {
    town.reset();
    engine::Prefs::Load(root + "/prefs.json");
    town.emplace();
    return *town;
  }

  std::string Data(const std::string& file) const { return root + "/data" + file; }
  bool Exists(const std::string& file) const { return std::filesystem::exists(Data(file)); }

  std::string root;
  std::optional<TownLoad> town;
};

}  // namespace game::test
