// The weapons as the town gets them from content: the bare hands, whose strike
// lands the slap, and the pistol with its flash, shell and reload.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Template.h"
#include "tests/game/combat/CombatFixture.h"

namespace game::test {
namespace {

class WeaponContentTest : public CombatTest {
 protected:
  Weapon* Load(const char* file) {
    engine::LogCapture log;
    auto t = engine::Template::Load(file);
    EXPECT_TRUE(t) << file << ::testing::PrintToString(log.Lines());
    if (!t) return nullptr;
    SceneObject* o = t->Instantiate(&eyes->transform());
    return o ? o->GetComponent<Weapon>() : nullptr;
  }
};

TEST_F(WeaponContentTest, HandsStrikeLandsTheSlapAtImpact) {
  Weapon* slap = Load("templates/weapons/hands.json");
  ASSERT_TRUE(slap);
  EXPECT_EQ(slap->object().name, "Slap_Rig");
  EXPECT_EQ(slap->type, WeaponType::Hand);
  EXPECT_FALSE(slap->IsLocked);
  ASSERT_TRUE(slap->anim);
  ASSERT_TRUE(slap->fakeGrenade);
  hands->object().SetActive(false);
  shooter->Guns[0] = slap;
  shooter->CurrentGun = slap;
  world.Frame(kFrame);

  auto* man = Target("PPL", 1.5f)->AddComponent<SpyMan>();
  fire->pressed = true;
  world.Frame(kFrame);
  fire->pressed = false;
  EXPECT_TRUE(man->hits.empty());  // the fist is still on its way
  Run(0.3f);
  ASSERT_EQ(man->hits.size(), 1u);
  EXPECT_EQ(man->hits[0].damage, slap->gunDamage);
  EXPECT_EQ(Played(), std::vector<std::string>{"slap"});
  EXPECT_EQ(Counter(), "∞");
}

TEST_F(WeaponContentTest, PistolFlashesEjectsAndReloadsThroughItsAnimation) {
  Weapon* gun = Load("templates/weapons/pistol.json");
  ASSERT_TRUE(gun);
  EXPECT_EQ(gun->type, WeaponType::Pistol);
  EXPECT_TRUE(gun->IsLocked);
  ASSERT_TRUE(gun->muzzle && gun->shell && gun->smoke && gun->bang && gun->reload);
  gun->object().SetActive(false);
  gun->IsLocked = false;
  shooter->Guns[1] = gun;
  Select(gun);
  world.Frame(kFrame);
  EXPECT_EQ(Counter(), "6/88");

  gun->loadedBullets = 1;
  fire->pressed = true;
  world.Frame(kFrame);
  EXPECT_TRUE(gun->muzzle->activeSelf());
  EXPECT_TRUE(gun->shell->isPlaying());
  EXPECT_TRUE(gun->smoke->isPlaying());
  EXPECT_EQ(gun->loadedBullets, 0);
  Run(1.5f);  // the trigger still held: one reload, ending in a fresh magazine
  fire->pressed = false;
  EXPECT_FALSE(gun->muzzle->activeSelf());
  EXPECT_EQ(gun->ammo, 82);
  auto played = Played();
  EXPECT_EQ(std::count(played.begin(), played.end(), "reload"), 1);
  EXPECT_GE(std::count(played.begin(), played.end(), "pistol"), 2);
}

}  // namespace
}  // namespace game::test
