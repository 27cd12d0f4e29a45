// The launcher's rocket: the slow start and the fast flight from the launch
// point, the aim at what lies ahead, the blast at the first touch of its fuse,
// the second rocket that goes while the first still flies, and the launcher
// and rocket as the player gets them from content.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Template.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Rocket.h"
#include "tests/game/combat/CombatFixture.h"

namespace game::test {
namespace {

using engine::math::Euler;

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
  EXPECT_LT(engine::math::Distance(got, want), tolerance) << "got (" << got.x << ", " << got.y << ", " << got.z
                                                         << "), want (" << want.x << ", " << want.y << ", " << want.z
                                                         << ")";
}

class RocketTest : public CombatTest {
 protected:
  RocketTest() {
    sound->rocketLaunch = engine::AudioClip::Get("rocket");
    launcher = MakeWeapon("Launcher_Rig", WeaponType::launcher);
    launcher->magSize = 1;
    launcher->timeGap = 0.5f;
    launcher->shopAmmo = 5;
    launcher->ammo = 10;
    launcher->fakeRocket = Child(launcher->object(), "FakeRocket");
    spawn = Child(launcher->object(), "RocketSpawn");
    spawn->transform().SetLocalPosition({0, 0, 1});
    shooter->Guns.push_back(launcher);
    rocket = MakeRocket();
    shooter->rocket = rocket;
  }

  SceneObject* Child(SceneObject& parent, const char* name) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetParent(&parent.transform(), false);
    return o;
  }

  /// A hidden rocket: a small hull without gravity and a larger fuse.
  Rocket* MakeRocket() {
    SceneObject* o = world.CreateObject("Rocket");
    o->SetActive(false);
    o->AddComponent<engine::RigidBody>()->useGravity = false;
    o->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    auto* fuse = Child(*o, "Fuse")->AddComponent<engine::SphereCollider>();
    fuse->radius = 0.25f;
    fuse->isTrigger = true;
    auto* r = o->AddComponent<Rocket>();
    r->rocketSpawn = spawn;
    return r;
  }

  /// Someone standing beside the wall at `distance`, out of the rocket's way.
  SpyMan* Bystander(float distance) {
    SceneObject* o = world.CreateObject("Bystander");
    o->tag = "PPL";
    o->transform().SetPosition({2.5f, 1.6f, distance});
    o->AddComponent<engine::BoxCollider>();
    engine::Physics::SyncTransforms();
    return o->AddComponent<SpyMan>();
  }

  /// The blasts that reached the bystander, each a hit of 100.
  static long Blasts(const SpyMan& bystander) {
    return std::count_if(bystander.hits.begin(), bystander.hits.end(), [](const SpyMan::Hit& h) { return h.damage == 100; });
  }

  /// Frames until `r` is hidden or gone, at most `seconds`.
  void RunUntilDown(const engine::Ref<Rocket>& r, float seconds) {
    for (long n = std::lround(seconds / kFrame); n > 0 && r && r->object().activeSelf(); --n) world.Frame(kFrame);
  }

  Vec3 Velocity(Rocket& r) { return r.rig->velocity; }

  Weapon* launcher = nullptr;
  SceneObject* spawn = nullptr;
  Rocket* rocket = nullptr;
};

TEST_F(RocketTest, FireLeavesTheSpawnSlowlyThenFliesFast) {
  spawn->transform().SetLocalRotation(Euler(-10, 30, 20));  // up, to the right and rolled: nothing ahead
  rocket->object().SetActive(true);
  rocket->Fire();
  const engine::Transform& t = rocket->transform();
  ExpectNear(t.position(), spawn->transform().position());
  EXPECT_LT(engine::math::Angle(t.rotation(), spawn->transform().rotation()), 0.01f);  // no hit: the roll stays
  Vec3 heading = spawn->transform().forward();
  ExpectNear(Velocity(*rocket), heading * Rocket::kLaunchSpeed);
  auto played = Played();
  EXPECT_EQ(std::count(played.begin(), played.end(), "rocket"), 1);

  world.Frame(0.04f);
  ExpectNear(Velocity(*rocket), heading * Rocket::kLaunchSpeed);
  world.Frame(0.02f);
  ExpectNear(Velocity(*rocket), heading * Rocket::kFlightSpeed);
  Vec3 before = t.position();
  Run(0.25f);
  EXPECT_NEAR(engine::math::Distance(t.position(), before), 0.25f * Rocket::kFlightSpeed, 0.5f);
  ExpectNear(engine::math::Normalized(t.position() - before), heading);
}

TEST_F(RocketTest, FireAimsAtWhatLiesAheadLevellingTheRoll) {
  Target("Wall", 30);
  spawn->transform().SetLocalRotation(Euler(-3, 0, 40));  // a little up, rolled
  rocket->object().SetActive(true);
  rocket->Fire();
  const engine::Transform& t = rocket->transform();
  ExpectNear(t.forward(), spawn->transform().forward());
  EXPECT_NEAR(t.right().y, 0, 1e-3f);  // levelled
  ExpectNear(Velocity(*rocket), t.forward() * Rocket::kLaunchSpeed);
}

TEST_F(RocketTest, FirstTouchOfTheFuseBlowsItUpThenHidesOrDestroysIt) {
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "a copy" : "the launcher's own rocket");
    Target("Wall", 10);
    SpyMan* bystander = Bystander(10);
    engine::Ref<Rocket> r = copy ? MakeRocket() : rocket;
    r->DestroyOnCollision = copy;
    r->object().SetActive(true);
    r->Fire();
    RunUntilDown(r, 1);
    EXPECT_EQ(Blasts(*bystander), 1);
    if (copy) {
      world.Frame(kFrame);  // destruction comes at the end of the frame
      EXPECT_FALSE(r);
    } else {
      ASSERT_TRUE(r);
      EXPECT_FALSE(r->object().activeSelf());
      EXPECT_NEAR(r->transform().position().z, 9.5f, 0.8f);  // stopped at the wall's face
    }
    world.DestroyImmediate(world.Find("TargetWall"));
    world.DestroyImmediate(&bystander->object());
  }
}

// Fired at the open sky a rocket would fly for ever and its copies pile up.
// The launcher's own rocket blows up on a wall first, so the fuse of that
// flight must not cut the next one short.
TEST_F(RocketTest, OneThatMeetsNothingEndsOnceItHasFlownItsRange) {
  Target("Wall", 10);
  rocket->object().SetActive(true);
  rocket->Fire();
  RunUntilDown(rocket, 1);
  ASSERT_FALSE(rocket->object().activeSelf());
  world.DestroyImmediate(world.Find("TargetWall"));
  Run(1);
  for (bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "a copy" : "the launcher's own rocket");
    engine::Ref<Rocket> r = copy ? MakeRocket() : rocket;
    r->DestroyOnCollision = copy;
    r->object().SetActive(true);
    r->Fire();
    Run(Rocket::kMaxFlightTime - 0.1f);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->object().activeSelf());
    Run(0.2f);
    if (copy)
      EXPECT_FALSE(r);
    else
      EXPECT_FALSE(r->object().activeSelf());
  }
}

TEST_F(RocketTest, OneBlastPerFlightWhateverTheFuseTouchesAtOnce) {
  SpyMan* bystander = Bystander(10);
  for (float x : {-0.3f, 0.3f}) {  // two props side by side, both in the fuse's way
    SceneObject* o = world.CreateObject("Prop");
    o->transform().SetPosition({x, 1.6f, 10});
    o->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
  }
  engine::Physics::SyncTransforms();
  rocket->object().SetActive(true);
  rocket->Fire();
  RunUntilDown(rocket, 1);
  EXPECT_FALSE(rocket->object().activeSelf());
  EXPECT_EQ(Blasts(*bystander), 1);
}

TEST_F(RocketTest, LauncherFiresItsRocketThenACopyWhileTheFirstFlies) {
  Target("Wall", 40);
  Select(launcher);
  world.Frame(kFrame);
  int reserve = launcher->ammo;

  shooter->Shoot();
  EXPECT_TRUE(rocket->object().activeSelf());
  EXPECT_FALSE(rocket->DestroyOnCollision);
  ExpectNear(rocket->transform().position(), spawn->transform().position());
  EXPECT_EQ(launcher->loadedBullets, 0);
  EXPECT_FALSE(launcher->fakeRocket->activeSelf());

  Run(0.6f);  // the timed reload; the first is some 20 down range
  EXPECT_TRUE(launcher->fakeRocket->activeSelf());
  EXPECT_EQ(launcher->loadedBullets, 1);
  EXPECT_EQ(launcher->ammo, reserve - 1);
  ASSERT_TRUE(rocket->object().activeSelf());
  size_t objects = world.AllObjects().size();
  shooter->Shoot();
  ASSERT_EQ(world.AllObjects().size(), objects + 2);  // the copy and its fuse
  auto rockets = world.FindObjectsOfType<Rocket>();
  ASSERT_EQ(rockets.size(), 2u);
  engine::Ref<Rocket> second = rockets[0] == rocket ? rockets[1] : rockets[0];
  EXPECT_TRUE(second->DestroyOnCollision);
  EXPECT_EQ(second->rocketSpawn, spawn);
  ExpectNear(second->transform().position(), spawn->transform().position());
  EXPECT_GT(rocket->transform().position().z, 15);  // the first flies on

  RunUntilDown(second, 2);
  world.Frame(kFrame);
  EXPECT_FALSE(second);
  ASSERT_TRUE(rocket);
  EXPECT_FALSE(rocket->object().activeSelf());
  EXPECT_EQ(world.AllObjects().size(), objects);

  Run(0.6f);  // the hidden rocket is the next to go
  shooter->Shoot();
  EXPECT_TRUE(rocket->object().activeSelf());
  EXPECT_EQ(world.FindObjectsOfType<Rocket>().size(), 1u);
}

/// The player's launcher and rocket from content, on a body like the player's:
/// the capsule with the camera at 0.7 above its centre.
class RocketContentTest : public RocketTest {
 protected:
  using Transform = engine::Transform;

  RocketContentTest() {
    auto* capsule = player->object().AddComponent<engine::CapsuleMover>();
    capsule->height = 1.8f;
    capsule->radius = 0.4f;
    eyes->transform().SetLocalPosition({0, 0.7f, 0});
    SceneObject* holder = Child(*eyes, "WeaponHolder");
    holder->transform().SetLocalPosition({0.2f, -0.25f, 0.5f});
    SceneObject* tube = Load("templates/weapons/launcher.json", &holder->transform());
    SceneObject* round = Load("templates/weapons/rocket.json", nullptr);
    gun = tube ? tube->GetComponent<Weapon>() : nullptr;
    shot = round ? round->GetComponent<Rocket>() : nullptr;
    if (!gun || !shot) return;
    if (Transform* mouth = gun->transform().Find("RocketSpawn")) shot->rocketSpawn = &mouth->object();
    engine::Physics::SyncTransforms();
  }

  SceneObject* Load(const char* file, Transform* parent) {
    engine::LogCapture log;
    auto t = engine::Template::Load(file);
    EXPECT_TRUE(t) << file << ::testing::PrintToString(log.Lines());
    // Where the parent stands, as the player's file places it.
    SceneObject* o = !t ? nullptr
                     : parent ? t->Instantiate(parent->position(), parent->rotation(), parent)
                              : t->Instantiate();
    if (!o) ADD_FAILURE() << file;
    return o;
  }

  Weapon* gun = nullptr;
  Rocket* shot = nullptr;
};

TEST_F(RocketContentTest, TheLauncherCarriesOneRocketAtATime) {
  ASSERT_TRUE(gun && shot);
  EXPECT_EQ(gun->object().name, "Launcher_Rig");
  EXPECT_EQ(gun->type, WeaponType::launcher);
  EXPECT_TRUE(gun->IsLocked);
  EXPECT_EQ(gun->magSize, 1);
  EXPECT_GT(gun->shopAmmo, 0);
  ASSERT_TRUE(gun->fakeRocket && gun->anim && gun->reload);
  ASSERT_TRUE(shot->rocketSpawn);
  EXPECT_NE(shot->rocketSpawn, gun->fakeRocket);

  auto* body = shot->GetComponent<engine::RigidBody>();
  ASSERT_TRUE(body);
  EXPECT_FALSE(body->useGravity);
  EXPECT_FALSE(shot->object().activeSelf());  // hidden until fired
  EXPECT_FALSE(shot->DestroyOnCollision);
  shot->object().SetActive(true);
  EXPECT_EQ(shot->rig, body);
}

TEST_F(RocketContentTest, ARocketLeavesThePlayerUnharmedAndBlowsUpOnTheWall) {
  ASSERT_TRUE(gun && shot);
  Target("Wall", 25);
  for (float pitch : {0.0f, 30.0f, 45.0f}) {  // level and looking down
    SCOPED_TRACE(pitch);
    eyes->transform().SetLocalRotation(Euler(pitch, 0, 0));
    shot->object().SetActive(true);
    shot->Fire();
    Run(0.1f);
    EXPECT_TRUE(shot->object().activeSelf()) << "blew up at launch";
    shot->object().SetActive(false);
  }
  eyes->transform().SetLocalRotation(Euler(0, 0, 0));
  shot->object().SetActive(true);
  shot->Fire();
  RunUntilDown(shot, 2);
  EXPECT_FALSE(shot->object().activeSelf());
  EXPECT_NEAR(shot->transform().position().z, 24.6f, 0.8f);
}

}  // namespace
}  // namespace game::test
