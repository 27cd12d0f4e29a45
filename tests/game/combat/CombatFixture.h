#pragma once
// The player's camera with its weapon handler and a few weapons built in code,
// on the small town of the effects tests (HUD, audio and effects managers,
// world manager), with physics for the shot ray and the HUD's fire area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Assets.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/combat/Shooter.h"
#include "game/combat/Weapon.h"
#include "game/controls/TouchControls.h"
#include "game/population/ManAI.h"
#include "tests/game/fx/FxFixture.h"

namespace game::test {

/// A person that remembers the hits it takes.
class SpyMan : public ManAI {
  ENGINE_CLASS(SpyMan, ManAI)

 public:
  struct Hit {
    int damage;
    Vec3 force;
    bool head;
  };
  std::vector<Hit> hits;
  void TakeDamage(int damage, Vec3 force, bool headHit) override { hits.push_back({damage, force, headHit}); }
};

class CombatTest : public FxTest {
 protected:
  CombatTest() {
    prefsFile = std::filesystem::path(::testing::TempDir()) /
                (std::string("combat_prefs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove(prefsFile);
    engine::Prefs::Load(prefsFile.string());
    engine::PhysicsWorld::Attach(world);
    ui->bulletCountText = world.CreateObject("BulletCount")->AddComponent<engine::Text>();
    ui->anim = world.CreateObject("HudAnim")->AddComponent<engine::Animator>();
    ui->anim->controller = engine::Assets::Load<engine::AnimatorController>("anim/hud/hud.controller.json");
    sound->woosh = engine::AudioClip::Get("woosh");
    MakeFx();
    fx->hitPs = Particles("HitPs");
    fx->bloodPs = Particles("BloodPs");

    eyes = &look->object();
    eyes->transform().SetLocalPosition({0, 1.6f, 0});
    fire = world.CreateObject("Fire")->AddComponent<TouchControls>();
    shooter = eyes->AddComponent<Shooter>();
    shooter->Firetouch = fire;
    hands = MakeWeapon("Slap_Rig", WeaponType::Hand, true);
    hands->range = 3;
    pistol = MakeWeapon("Pistol_Rig", WeaponType::Pistol);
    pistol->shopAmmo = 24;
    rifle = MakeWeapon("Rifle_Rig", WeaponType::Rifle);
    rifle->IsLocked = true;
    grenade = MakeWeapon("Grenade_Rig", WeaponType::Grenade);
    grenade->magSize = 1;
    grenade->shopAmmo = 5;
    shooter->Guns = {hands, pistol, rifle, grenade};
    shooter->CurrentGun = hands;
    world.Frame(kFrame);
    output().ClearPlayed();
  }

  ~CombatTest() override {
    engine::Prefs::Reset();
    std::filesystem::remove(prefsFile);
  }

  engine::ParticleSystem* Particles(const char* name) {
    auto* ps = world.CreateObject(name)->AddComponent<engine::ParticleSystem>();
    ps->Stop();
    return ps;
  }

  /// A weapon under the camera with its HUD icon; switched off unless `active`.
  Weapon* MakeWeapon(const char* name, WeaponType type, bool active = false) {
    SceneObject* o = world.CreateObject(name);
    o->SetActive(active);
    o->transform().SetParent(&eyes->transform(), false);
    auto* w = o->AddComponent<Weapon>();
    w->type = type;
    w->icon = world.CreateObject(std::string(name) + "Icon");
    w->icon->SetActive(active);
    return w;
  }

  /// A box `distance` ahead of the camera, tagged `tag`, tall enough for any ray.
  SceneObject* Target(const char* tag, float distance = 5) {
    SceneObject* o = world.CreateObject(std::string("Target") + tag);
    o->tag = tag;
    o->transform().SetPosition({0, 2, distance + 0.5f});
    o->AddComponent<engine::BoxCollider>()->size = {1, 4, 1};
    engine::Physics::SyncTransforms();
    return o;
  }

  /// The selected weapon becomes `w` (switching forward through the list).
  void Select(Weapon* w) {
    for (size_t n = 0; n < shooter->Guns.size() && shooter->CurrentGun != w; ++n) shooter->SwitchWeapon(true);
    ASSERT_EQ(shooter->CurrentGun, w);
  }

  bool CrossHairBlinked() { return ui->anim->GetBool("CrossHit"); }
  std::string Counter() { return ui->bulletCountText->text; }

  std::filesystem::path prefsFile;
  SceneObject* eyes = nullptr;
  TouchControls* fire = nullptr;
  Shooter* shooter = nullptr;
  Weapon* hands = nullptr;
  Weapon* pistol = nullptr;
  Weapon* rifle = nullptr;
  Weapon* grenade = nullptr;
};

}  // namespace game::test
