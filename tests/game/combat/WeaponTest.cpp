// A single weapon: its magazine and reserve, the HUD counter, the shot's
// effects and the bullets it uses, the delayed slap and the grenade in hand.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/combat/CombatFixture.h"

namespace game::test {
namespace {

using WeaponTest = CombatTest;

// A load takes the smaller of reserve and magazine size, and the bullets already loaded do not go
// back to the reserve. With 100 in reserve and 4 loaded, 6 are taken and 94 remain, where
// returning the 4 would have left 98.
TEST_F(WeaponTest, LoadingTakesAFullMagazineOrWhatIsLeftAndDropsWhatWasLoaded) {
  struct Case {
    int ammo, magSize, loaded;
    int wantLoaded, wantAmmo;
  } cases[] = {
      {3, 6, 0, 3, 0},     // short reserve: all of it
      {100, 6, 0, 6, 94},
      {100, 6, 4, 6, 94},  // the four still loaded are gone
      {6, 6, 0, 6, 0},
      {0, 6, 2, 0, 0},     // nothing left: the magazine empties
  };
  for (const Case& c : cases) {
    pistol->ammo = c.ammo;
    pistol->magSize = c.magSize;
    pistol->loadedBullets = c.loaded;
    // Cleared before each load, so the check below proves that loading itself allows shooting
    // again.
    pistol->CanShoot = false;
    pistol->LoadMagazine();
    EXPECT_EQ(pistol->loadedBullets, c.wantLoaded) << c.ammo << "/" << c.magSize << " with " << c.loaded;
    EXPECT_EQ(pistol->ammo, c.wantAmmo) << c.ammo << "/" << c.magSize << " with " << c.loaded;
    EXPECT_TRUE(pistol->CanShoot);
    // The test never refreshes the HUD here, so a load has to update the counter itself.
    EXPECT_EQ(Counter(), std::to_string(c.wantLoaded) + "/" + std::to_string(c.wantAmmo));
  }
}

TEST_F(WeaponTest, CounterShowsInfinityForHandsAndSnowballsOnly) {
  hands->UpdateBulletCounter();
  EXPECT_EQ(Counter(), "∞");
  // The throw power tells snowballs from grenades: 11 already counts as a snowball and shows
  // infinity, while 10 is still a grenade with a real count.
  grenade->throwPow = 11;
  grenade->UpdateBulletCounter();
  EXPECT_EQ(Counter(), "∞");
  grenade->throwPow = 10;
  grenade->loadedBullets = 1;
  grenade->ammo = 5;
  grenade->UpdateBulletCounter();
  EXPECT_EQ(Counter(), "1/5");
}

// Both loads take a full six, since the second drops what the first put in: the reserve goes from
// 100 to 94 and then to 88, with only six bullets in the pistol.
TEST_F(WeaponTest, FirstActivationLoadsTwiceSoAPistolEndsWithSixAndEightyEight) {
  pistol->object().SetActive(true);
  EXPECT_EQ(pistol->loadedBullets, 6);  // enabled: the first load
  EXPECT_EQ(pistol->ammo, 94);
  world.Frame(kFrame);  // before its first frame: the second
  EXPECT_EQ(pistol->loadedBullets, 6);
  EXPECT_EQ(pistol->ammo, 88);
  EXPECT_EQ(Counter(), "6/88");

  // Later activations with bullets still loaded load nothing.
  pistol->object().SetActive(false);
  pistol->object().SetActive(true);
  world.Frame(kFrame);
  EXPECT_EQ(pistol->ammo, 88);
}

TEST_F(WeaponTest, GrenadesStartFromTheStoredCountAndSnowballsFromNineThousand) {
  // The stored count includes the grenade in the hand, so 4 becomes one loaded and three in
  // reserve.
  engine::Prefs::SetInt("NADE", 4);
  grenade->object().SetActive(true);
  world.Frame(kFrame);
  EXPECT_EQ(grenade->loadedBullets, 1);
  EXPECT_EQ(grenade->ammo, 3);

  Weapon* snow = MakeWeapon("Snow_Rig", WeaponType::Grenade);
  snow->throwPow = 20;
  snow->magSize = 1;
  snow->object().SetActive(true);
  world.Frame(kFrame);
  EXPECT_EQ(snow->ammo, 9998);
  // The reserve of a snowball is a finite number, yet the HUD shows infinity because of the throw
  // power.
  EXPECT_EQ(Counter(), "∞");
}

TEST_F(WeaponTest, WithoutStoredCountTheGrenadeReserveIsSix) {
  grenade->object().SetActive(true);
  world.Frame(kFrame);
  // Only the sum is checked, so this test does not depend on how the grenades are split between
  // hand and reserve.
  EXPECT_EQ(grenade->loadedBullets + grenade->ammo, 6);
}

TEST_F(WeaponTest, ShotUsesABulletOnlyWhenAmmunitionIsSoldForIt) {
  SceneObject* muzzle = world.CreateObject("Muzzle");
  muzzle->SetActive(false);
  pistol->muzzle = muzzle;
  pistol->bang = engine::AudioClip::Get("pistol");
  pistol->loadedBullets = 6;
  // With shopAmmo at 0 a shot costs nothing, so ten shots leave all six bullets loaded. Any weapon
  // given a value above 0, such as the 24 below, pays one bullet for its shot.
  pistol->shopAmmo = 0;
  for (int i = 0; i < 10; ++i) pistol->ShootGunFx();
  EXPECT_EQ(pistol->loadedBullets, 6);
  pistol->shopAmmo = 24;
  pistol->ShootGunFx();
  EXPECT_EQ(pistol->loadedBullets, 5);
  EXPECT_EQ(Counter(), "5/100");

  EXPECT_TRUE(muzzle->activeSelf());
  Run(0.1f);
  EXPECT_FALSE(muzzle->activeSelf());  // the flash lasts 0.05 s
  // The ten free shots sound as well as the paid one, which makes eleven.
  EXPECT_EQ(Played().size(), 11u);
}

// Without a muzzle the flash and the sound are both left out, although a clip is set, but the
// bullet is still used: six become five.
TEST_F(WeaponTest, WeaponWithoutMuzzleMakesNoFlashOrSound) {
  pistol->bang = engine::AudioClip::Get("pistol");
  pistol->loadedBullets = 6;
  pistol->ShootGunFx();
  world.Frame(kFrame);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(pistol->loadedBullets, 5);
}

// With no reserve the call must leave CanShoot alone. Clearing it would lock the weapon, because
// no load would follow to set it again.
TEST_F(WeaponTest, ReloadNeedsAReserve) {
  pistol->loadedBullets = 0;
  pistol->ammo = 0;
  pistol->CanShoot = true;
  pistol->Reload();
  EXPECT_TRUE(pistol->CanShoot);
  pistol->ammo = 10;
  pistol->Reload();
  EXPECT_FALSE(pistol->CanShoot);  // until the reload animation loads the magazine
}

TEST_F(WeaponTest, SlapLandsOnlyWhenTheStrikeCallsPlayShotAndTheNewestTargetWins) {
  auto* man = world.CreateObject("Man")->AddComponent<SpyMan>();
  auto* crate = world.CreateObject("Crate")->AddComponent<engine::RigidBody>();
  // Gravity is off so that only a slap could move the crate, and the zero velocity checked below
  // means that it was not hit.
  crate->useGravity = false;
  hands->fakeGrenade = world.CreateObject("Knuckles");
  hands->bang = engine::AudioClip::Get("slap");
  hands->damageForce = 50;

  hands->PlayShot();  // nothing pending
  EXPECT_TRUE(Played().empty());

  // With true as first argument a hit is only remembered. The second call replaces the crate by
  // the man, and PlayShot then delivers the one pending hit and clears it, so a further PlayShot
  // finds nothing to land.
  hands->BulletHitTheMan(true, engine::Ref<engine::RigidBody>(crate));
  hands->BulletHitTheMan(true, engine::Ref<ManAI>(man));
  EXPECT_TRUE(man->hits.empty());
  hands->PlayShot();
  ASSERT_EQ(man->hits.size(), 1u);
  EXPECT_EQ(man->hits[0].damage, 20);
  EXPECT_EQ(man->hits[0].force, Vec3(0, 0, 50));  // along the weapon's forward
  EXPECT_FALSE(man->hits[0].head);
  EXPECT_FALSE(hands->hitThisTime);
  world.Frame(kFrame);
  EXPECT_EQ(Played(), std::vector<std::string>{"slap"});
  EXPECT_TRUE(fx->bloodPs->isPlaying());
  EXPECT_EQ(crate->velocity, Vec3(0));

  hands->PlayShot();  // landed once only
  EXPECT_EQ(man->hits.size(), 1u);
}

TEST_F(WeaponTest, ThrowHidesTheHeldGrenadeAndShowingItLoadsTheNext) {
  SceneObject* held = world.CreateObject("FakeGrenade");
  grenade->fakeGrenade = held;
  grenade->ammo = 2;
  grenade->SpawnGrenade();
  EXPECT_FALSE(held->activeSelf());
  world.Frame(kFrame);
  EXPECT_EQ(Played(), std::vector<std::string>{"woosh"});

  // Showing the hand also loads: of the two in reserve one goes into the hand and one is left.
  grenade->ShowHandGrenade();
  EXPECT_TRUE(held->activeSelf());
  EXPECT_EQ(grenade->loadedBullets, 1);
  EXPECT_EQ(grenade->ammo, 1);
  grenade->HideHandGrenade(true);
  EXPECT_FALSE(held->activeSelf());

  grenade->ammo = 0;
  grenade->ShowHandGrenade();  // none left to show
  EXPECT_FALSE(held->activeSelf());
}

}  // namespace
}  // namespace game::test
