// The weapon handler: fire control at the weapon's rate, the per-shot view
// effects, what a shot does by the tag of what it hits, and switching weapons.
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/Wheel.h"
#include "game/player/Interactable.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/combat/HitSpy.h"

namespace game::test {

// Both spies are declared in shared headers, but their registration stands here once. The rocket
// and weapon content tests use SpyMan without repeating it.
ENGINE_REGISTER(SpyMan) {}
ENGINE_REGISTER(HitSpy) {}

namespace {

// The tests drive the handler in two ways. Setting fire->pressed and running frames goes through
// the fire control with its timer, while calling Shoot() fires at once, so several shots can
// follow each other without a frame between them.
class ShooterTest : public CombatTest {
 protected:
  /// A world manager with the game's own bullet mark.
  GameManager* MakeMarkPool() {
    auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->bulletMark = engine::Template::Load("templates/fx/bullet_mark.json");
    return gm;
  }
};

// The list is hands, pistol, rifle, grenade with the rifle locked, so forward from the pistol
// lands on the grenade, and one more step wraps to the hands. Each step starts from the weapon the
// previous one selected, so the order of the table matters.
TEST_F(ShooterTest, SwitchingWrapsAroundAndSkipsLockedWeapons) {
  std::vector<std::pair<bool, Weapon*>> steps = {
      {true, pistol}, {true, grenade}, {true, hands}, {false, grenade}, {false, pistol}, {false, hands}};
  for (auto [next, want] : steps) {
    Weapon* before = shooter->CurrentGun;
    shooter->SwitchWeapon(next);
    ASSERT_EQ(shooter->CurrentGun, want) << (next ? "next" : "previous") << " from " << before->name();
    EXPECT_TRUE(want->object().activeSelf());
    EXPECT_TRUE(want->icon->activeSelf());
    EXPECT_FALSE(before->object().activeSelf());
    EXPECT_FALSE(before->icon->activeSelf());
    EXPECT_TRUE(want->CanShoot);
    // The index and the pointer to the current weapon are kept separately and must agree after
    // every switch.
    EXPECT_EQ(shooter->Guns[static_cast<size_t>(shooter->currGunId)], want);
  }
  EXPECT_FALSE(rifle->object().activeSelf());
}

TEST_F(ShooterTest, SelectingTheGrenadeCopiesItsStoredReserve) {
  // The count must be stored before selecting, since selection reads it: 3 stored gives 1 in the
  // hand and 2 in reserve. The weapon's own ammo is looked at only after a frame has run.
  engine::Prefs::SetInt("NADE", 3);
  Select(grenade);
  EXPECT_EQ(shooter->totalGrenades, 2);  // one in the hand
  world.Frame(kFrame);
  EXPECT_EQ(grenade->ammo, 2);
}

TEST_F(ShooterTest, HoldingFiresAtOnceThenEveryWholeNumberOfFramesPastTheGap) {
  Select(pistol);
  world.Frame(kFrame);
  pistol->timeGap = 0.1f;
  // Fifty rounds keep a reload out of the way, and the write comes after a frame so that the
  // weapon's first active update cannot undo it.
  pistol->magSize = pistol->loadedBullets = 50;
  constexpr float dt = 0.03f;  // 0.09 after three frames, 0.12 after four
  std::vector<int> shotFrames;
  fire->pressed = true;
  for (int frame = 0; frame < 13; ++frame) {
    int before = pistol->loadedBullets;
    world.Frame(dt);
    if (pistol->loadedBullets < before) shotFrames.push_back(frame);
  }
  // The time past the gap is not carried over. If the spare 0.02 of the first wait counted towards
  // the next, the third shot would come on frame 7 instead of 8.
  EXPECT_EQ(shotFrames, (std::vector<int>{0, 4, 8, 12}));

  // Released right after a shot, tapping again does not fire before the gap is over.
  fire->pressed = false;
  // The last shot fell on frame 12, so the new press comes only 0.06 after it, short of the 0.1
  // gap.
  world.Frame(dt);
  fire->pressed = true;
  int before = pistol->loadedBullets;
  world.Frame(dt);
  EXPECT_EQ(pistol->loadedBullets, before);
  fire->pressed = false;
  Run(0.2f, dt);
  // Once the gap is over the timer rests at exactly kReady instead of counting on, and the next
  // press fires in its first frame.
  EXPECT_EQ(shooter->timer, Shooter::kReady);
  fire->pressed = true;
  world.Frame(dt);
  EXPECT_EQ(pistol->loadedBullets, before - 1);
}

TEST_F(ShooterTest, WhileTheHandsHoldABodyTheFireControlStrikesNothing) {
  Select(pistol);
  world.Frame(kFrame);
  pistol->magSize = pistol->loadedBullets = 50;
  // Any body in grabbedRB blocks the trigger. The button stays down throughout, so the single
  // round spent after the release shows that no new press is needed.
  player->grabbedRB = world.CreateObject("Held")->AddComponent<engine::RigidBody>();
  fire->pressed = true;
  Run(0.3f);
  EXPECT_EQ(pistol->loadedBullets, 50);
  player->grabbedRB = nullptr;  // thrown: the gun is free again
  world.Frame(kFrame);
  EXPECT_EQ(pistol->loadedBullets, 49);
}

TEST_F(ShooterTest, EmptyMagazineStartsOneReloadAndAnEmptyReserveNone) {
  Select(pistol);
  world.Frame(kFrame);
  pistol->loadedBullets = 0;
  fire->pressed = true;
  world.Frame(kFrame);
  EXPECT_FALSE(pistol->CanShoot);  // reloading
  // Starting a reload leaves the reserve whole; the rounds are not taken from it yet.
  EXPECT_EQ(pistol->ammo, 88);

  pistol->ammo = 0;
  // CanShoot is set back by hand to cancel the state of the first reload. It would turn false
  // again if the held trigger began another with nothing in reserve.
  pistol->CanShoot = true;
  Run(0.5f);
  EXPECT_TRUE(pistol->CanShoot);
  EXPECT_EQ(pistol->loadedBullets, 0);
}

TEST_F(ShooterTest, RecoilKicksTheViewForOneFrameAndBackDownAfterATenth) {
  Select(pistol);
  world.Frame(kFrame);
  pistol->recoil = 5;
  pistol->shootFOV = 80;
  fire->pressed = true;
  world.Frame(kFrame);
  fire->pressed = false;
  EXPECT_FLOAT_EQ(look->pitch, -5);
  // tarFOV is only the goal. The camera eases towards it over later frames, which is why its own
  // field of view is checked loosely, above 60 now and within 0.1 of 60 at the end.
  EXPECT_EQ(shooter->tarFOV, 80);
  world.Frame(kFrame);
  EXPECT_FLOAT_EQ(look->pitch, -5);  // once only
  EXPECT_EQ(look->recoil, 0);
  float kicked = shooter->cam->fieldOfView;
  EXPECT_GT(kicked, 60);
  float pitchBack = 0;
  for (int frame = 0; frame < 10 && pitchBack == 0; ++frame) {
    world.Frame(kFrame);
    if (look->pitch > -5) pitchBack = look->pitch;
  }
  EXPECT_FLOAT_EQ(pitchBack, 0);
  EXPECT_EQ(shooter->tarFOV, 60);
  Run(0.5f);
  EXPECT_NEAR(shooter->cam->fieldOfView, 60, 0.1f);
}

TEST_F(ShooterTest, PersonHitAboveTwoPointThreeIsAHeadShotForDoubleDamage) {
  // The camera looks level, so its height is the height of the hit. The limit itself still counts
  // as the body: 2.3 does the plain 20, 2.31 doubles it to 40.
  struct Case {
    float height;
    int damage;
    bool head;
  } cases[] = {{2.31f, 40, true}, {2.3f, 20, false}, {1.2f, 20, false}};
  auto* man = Target("PPL")->AddComponent<SpyMan>();
  Select(pistol);
  pistol->damageForce = 100;
  for (const Case& c : cases) {
    eyes->transform().SetPosition({0, c.height, 0});
    // No frame runs between the cases, so the trigger set by one shot would still be set for the
    // next and hide a missing blink.
    ui->anim->ResetTrigger("CrossHit");
    shooter->Shoot();
    ASSERT_FALSE(man->hits.empty()) << c.height;
    EXPECT_EQ(man->hits.back().damage, c.damage) << c.height;
    EXPECT_EQ(man->hits.back().head, c.head) << c.height;
    EXPECT_EQ(man->hits.back().force, Vec3(0, 0, 100));
    EXPECT_TRUE(CrossHairBlinked());
    EXPECT_TRUE(fx->bloodPs->isPlaying());
  }
}

TEST_F(ShooterTest, AShotgunShotIsASpreadOfPelletsEachHittingOnItsOwn) {
  auto* near = Target("PPL", 5)->AddComponent<SpyMan>();
  rifle->type = WeaponType::ShotGun;
  // Switching skips locked weapons, so Select would fail without this.
  rifle->IsLocked = false;
  rifle->gunDamage = 12;
  rifle->shopAmmo = 12;
  Select(rifle);
  // From this height a pellet would have to climb 1.1 over a distance of 5 to count as a head
  // shot, which would double its damage. To land at all it must stay within 0.5 sideways of the
  // middle.
  eyes->transform().SetPosition({0, 1.2f, 0});
  shooter->Shoot();
  EXPECT_EQ(near->hits.size(), static_cast<size_t>(Shooter::kPellets));  // all land on a person close by
  bool spread = false;
  for (const auto& hit : near->hits) {
    EXPECT_EQ(hit.damage, 12);
    spread = spread || hit.force.x != 0 || hit.force.y != 0;
  }
  EXPECT_TRUE(spread);
  EXPECT_EQ(rifle->loadedBullets, rifle->magSize - 1);  // one shell for the whole spread
}

// A slap has two stages: Shoot() only notes who or what stands in reach, and PlayShot() delivers
// the blow. Guns do their damage within Shoot() itself.
TEST_F(ShooterTest, HandsStoreThePersonForTheStrikeAndRagdollsGetNoBlink) {
  auto* man = Target("PPL", 2)->AddComponent<SpyMan>();
  shooter->Shoot();
  EXPECT_TRUE(man->hits.empty());
  EXPECT_EQ(hands->man, man);
  EXPECT_TRUE(CrossHairBlinked());
  hands->PlayShot();
  EXPECT_EQ(man->hits.size(), 1u);

  man->object().tag = "NPC";
  auto* body = man->object().AddComponent<engine::RigidBody>();
  body->useGravity = false;
  engine::Physics::SyncTransforms();
  ui->anim->ResetTrigger("CrossHit");
  shooter->Shoot();
  EXPECT_EQ(hands->rb, body);
  EXPECT_FALSE(CrossHairBlinked());
  // The ragdoll too is only remembered, so it must not move before the strike.
  EXPECT_EQ(body->velocity, Vec3(0));
}

// The person stands at 4.5 and both ranges are 3. At scale 2 the hands reach 6 and find him, while
// the pistol still stops at 3.
TEST_F(ShooterTest, HandsReachTwiceAsFarWhileEnlargedButGunsDoNot) {
  auto* man = Target("PPL", 4.5f)->AddComponent<SpyMan>();
  pistol->range = 3;
  struct Case {
    Weapon* gun;
    float scale;
    bool reaches;
  } cases[] = {{hands, 1, false}, {hands, 2, true}, {pistol, 2, false}};
  for (const Case& c : cases) {
    player->transform().SetLocalScale({1, c.scale, 1});
    engine::Physics::SyncTransforms();
    Select(c.gun);
    // The hands are used in two cases, so what they noted in one must not count in the next.
    c.gun->hitThisTime = false;
    c.gun->man = nullptr;
    shooter->Shoot();
    // The hands show a hit in their own man field, as they have not struck yet; the pistol shows
    // it in the person's list.
    bool reached = c.gun == hands ? c.gun->man == man : !man->hits.empty();
    EXPECT_EQ(reached, c.reaches) << c.gun->name() << " at scale " << c.scale;
  }
}

TEST_F(ShooterTest, ShotBodiesAndPropsAreMovedAlongTheView) {
  Select(pistol);
  pistol->damageForce = 100;
  SceneObject* ragdoll = Target("NPC", 3);
  auto* limb = ragdoll->AddComponent<engine::RigidBody>();
  limb->useGravity = false;
  limb->mass = 2;
  engine::Physics::SyncTransforms();
  shooter->Shoot();
  world.Frame(kFrame);  // the impulse acts at the next step
  EXPECT_GT(limb->velocity.z, 10);
  EXPECT_TRUE(fx->bloodPs->isPlaying());
  // The crate takes the same place, and the ragdoll would stop the next shot.
  world.DestroyImmediate(ragdoll);

  // A loose prop without a body gets one, moving at a fifth of the force.
  SceneObject* crate = Target("Phzx", 3);
  engine::LogCapture log;
  shooter->Shoot();
  auto* body = crate->GetComponent<engine::RigidBody>();
  ASSERT_TRUE(body);
  // The new body is given its velocity directly, 100 / 5 = 20, so no physics step is needed here,
  // unlike for the limb above.
  EXPECT_EQ(body->velocity, Vec3(0, 0, 20));
  EXPECT_TRUE(log.Contains("TargetPhzx"));
  EXPECT_TRUE(fx->hitPs->isPlaying());
}

TEST_F(ShooterTest, InteractiveThingsReactAndWallsAskForABulletMark) {
  Select(pistol);
  SceneObject* lamp = Target("Act", 3);
  SceneObject* bulb = world.CreateObject("Bulb");
  auto* it = lamp->AddComponent<Interactable>();
  it->Music = false;
  it->switchLight = true;
  it->thingToSwitch = bulb;
  shooter->Shoot();
  EXPECT_FALSE(bulb->activeSelf());
  EXPECT_TRUE(CrossHairBlinked());
  world.DestroyImmediate(lamp);

  // Any component with a hit reaction gets the shot and the slap, no combat code needed.
  SceneObject* machine = Target("Act", 3);
  auto* spy = machine->AddComponent<HitSpy>();
  shooter->Shoot();
  Select(hands);
  // The thing stands at exactly 3, the hands' normal range, so a longer reach keeps the hit off
  // that edge.
  hands->range = 10;
  shooter->Shoot();
  ASSERT_EQ(spy->hits.size(), 2u);
  EXPECT_EQ(spy->hits[0].kind, HitKind::Shot);
  EXPECT_EQ(spy->hits[0].damage, pistol->gunDamage);
  EXPECT_EQ(spy->hits[1].kind, HitKind::Slap);
  world.DestroyImmediate(machine);
  Select(pistol);

  GameManager* gm = MakeMarkPool();
  Target("Untagged", 3);
  shooter->Shoot();
  EXPECT_EQ(gm->bulletDecals.size(), 1u);
  EXPECT_TRUE(fx->hitPs->isPlaying());

  // The hands leave no mark.
  Select(hands);
  // The pistol's shot left this effect running; it is cleared so that the check below can only be
  // met by the slap.
  fx->hitPs->Stop();
  fx->hitPs->Clear();
  hands->range = 10;
  shooter->Shoot();
  EXPECT_EQ(gm->bulletDecals.size(), 1u);
  EXPECT_TRUE(fx->hitPs->isPlaying());
}

TEST_F(ShooterTest, AShotTyreGoesFlatAndBlinksTheCrossHair) {
  Select(pistol);
  SceneObject* tyre = Target("Wheel", 3);
  auto* wheel = tyre->AddComponent<engine::Wheel>();
  shooter->Shoot();
  // The tag leads the shot to the wheel, and the flat tyre is recorded on the Wheel component.
  EXPECT_TRUE(wheel->deflated);
  EXPECT_TRUE(CrossHairBlinked());
}

TEST_F(ShooterTest, BulletMarkLiesOnTheSurfaceSizedByDamageAndMovesWithTheThingHit) {
  GameManager* gm = MakeMarkPool();
  SceneObject* wall = Target("Untagged", 3);
  Select(pistol);
  pistol->gunDamage = 20;
  shooter->Shoot();
  ASSERT_EQ(gm->bulletDecals.size(), 1u);
  engine::Transform& mark = gm->bulletDecals[0]->transform();
  // The mark is a child of the thing it hit, so moving the wall from x = 0 to x = 2 carries the
  // mark along.
  EXPECT_EQ(mark.parent(), &wall->transform());
  EXPECT_NEAR(mark.position().z, 3, 1e-4f);
  EXPECT_NEAR(mark.position().y, 1.6f, 1e-4f);
  EXPECT_NEAR(glm::dot(mark.forward(), Vec3(0, 0, -1)), 1, 1e-4f);  // along the wall's normal
  EXPECT_NEAR(mark.lossyScale().x, 1.4f, 1e-4f);
  wall->transform().SetPosition({2, 2, 3.5f});
  EXPECT_NEAR(mark.position().x, 2, 1e-4f);
}

TEST_F(ShooterTest, AShotAtNothingStillKicksAndUsesABullet) {
  Select(pistol);
  world.Frame(kFrame);
  pistol->recoil = 3;
  shooter->Shoot();
  EXPECT_EQ(pistol->loadedBullets, 5);
  // The kick is still waiting here because no frame has run; the view takes it up, and clears it,
  // in the next one.
  EXPECT_EQ(look->recoil, 3);
  EXPECT_EQ(shooter->tarFOV, pistol->shootFOV);
  EXPECT_FALSE(fx->hitPs->isPlaying());
}

TEST_F(ShooterTest, BoughtGrenadesScareThePeopleWithRunMusicAndSnowballsWithout) {
  sound->runMusic = engine::AudioClip::Get("run_music");
  SceneObject* bystander = world.CreateObject("Bystander");
  bystander->tag = "PPL";
  bystander->transform().SetPosition({4, 1, 0});  // near, off the line of the throw
  bystander->AddComponent<engine::BoxCollider>();
  auto* legs = bystander->AddComponent<engine::NavAgent>();
  ManAI* person = bystander->AddComponent<ManAI>();
  engine::Physics::SyncTransforms();
  engine::Prefs::SetInt("NADE", 4);
  Select(grenade);
  world.Frame(kFrame);
  // Reading the played sounds also empties the list, so anything heard while selecting does not
  // count below.
  Played();

  shooter->Shoot();
  EXPECT_EQ(legs->speed, person->runSpeed);  // scared into running
  EXPECT_EQ(grenade->loadedBullets, 0);
  EXPECT_EQ(shooter->totalGrenades, 3);
  world.Frame(kFrame);
  EXPECT_EQ(Played(), std::vector<std::string>{"run_music"});

  // The first throw has used up the run music. Allowing it again means that silence after the
  // second throw comes from the snowballs alone.
  GameManager::Instance->AllowRunMusic();
  // A shopAmmo of zero is what tells snowballs from bought grenades.
  grenade->shopAmmo = 0;  // snowballs
  grenade->throwPow = 20;
  legs->speed = person->walkSpeed;  // walking again, so only the missing music tells
  shooter->Shoot();
  EXPECT_EQ(legs->speed, person->runSpeed);
  world.Frame(kFrame);
  EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace game::test
