// Grenades, the blast they share with rockets, the pooled bullet marks and
// snowballs, broken fences and trees, and the cash the dead drop, on a small
// town built in code with the real templates of the thrown things.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/Look.h"
#include "game/player/Interactable.h"
#include "game/player/PlayerController.h"
#include "game/population/ManAI.h"
#include "tests/game/combat/HitSpy.h"

namespace game {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

/// A person that remembers the blasts it takes.
class BlastedMan : public ManAI {
  ENGINE_CLASS(BlastedMan, ManAI)

 public:
  // The arguments of one TakeDamage call, kept in the order of the calls.
  struct Hit {
    int damage;
    Vec3 force;
    bool head;
  };
  std::vector<Hit> hits;
  // The base method is not called, so a blast leaves no trace on the person but this record, and
  // the tests can count hits exactly.
  void TakeDamage(int damage, Vec3 force, bool headHit) override { hits.push_back({damage, force, headHit}); }
};

ENGINE_REGISTER(BlastedMan) {}
}  // namespace

namespace test {
// HitSpy lives in the test namespace, so the unnamed namespace is closed around its registration
// and opened again after it.
ENGINE_REGISTER(HitSpy) {}
}  // namespace test

namespace {

constexpr float kFrame = 1 / 60.0f;

/// The player far out of reach, the effects manager with its shared effects,
/// the audio manager on the null output, and the world manager with the
/// town's templates.
class ExplosionTest : public ::testing::Test {
 protected:
  // The seed is fixed so that random choices repeat from run to run. The one frame at the end lets
  // the new components start, and the call to Played throws away whatever sounded during the
  // setup, so each test begins with an empty list.
  ExplosionTest() {
    engine::Random::Seed(5);
    // The cap lies above the 0.1 s frames that the long waits use, so those frames count in full.
    world.clock().maximumDeltaTime = 0.25f;
    engine::PhysicsWorld::Attach(world);
    MakePlayer();
    MakeFx();
    MakeAudio();
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->grenade = Load("templates/weapons/grenade_live.json");
    gm->snowBall = Load("templates/weapons/snowball.json");
    gm->bulletMark = Load("templates/fx/bullet_mark.json");
    gm->cash = Load("templates/props/cash.json");
    world.Frame(kFrame);
    Played();
  }

  // The log is captured while the template loads, so a failed load prints its messages together
  // with the path in the test's own failure.
  engine::TemplateRef Load(const char* path) {
    engine::LogCapture log;
    engine::TemplateRef t = engine::Template::Load(path);
    EXPECT_TRUE(t && t->prototype()) << path << ::testing::PrintToString(log.Lines());
    return t;
  }

  void MakePlayer() {
    SceneObject* body = world.CreateObject("Player");
    body->tag = "Player";
    // This is far beyond the largest blast radius used here, 12.5, so explosions at the origin
    // spare the player unless a test moves it closer.
    body->transform().SetPosition(Vec3(0, 0, -100));
    body->AddComponent<engine::SphereCollider>()->radius = 0.4f;
    SceneObject* eyes = world.CreateObject("Eyes");
    eyes->tag = "MainCamera";
    eyes->transform().SetParent(&body->transform(), false);
    eyes->AddComponent<engine::Camera>();
    eyes->AddComponent<Look>();
    player = body->AddComponent<PlayerController>();
  }

  void MakeFx() {
    fx = world.CreateObject("FxManager")->AddComponent<FxManager>();
    fx->explosionPs = Particles("ExplosionPs");
    fx->fencePs = Particles("FencePs");
    fx->treePs = Particles("TreePs");
    fx->snowHitPs = Particles("SnowHitPs");
  }

  engine::ParticleSystem* Particles(const char* name) {
    auto* ps = world.CreateObject(name)->AddComponent<engine::ParticleSystem>();
    // Stopped at the start, so a system found playing later was started by the code under test.
    ps->Stop();
    return ps;
  }

  void MakeAudio() {
    SceneObject* o = world.CreateObject("AudioManager");
    o->AddComponent<engine::AudioSource>()->playOnAwake = false;
    sound = o->AddComponent<AudioManager>();
    sound->grenadeSound = engine::AudioClip::Get("explosion");
    sound->woosh = engine::AudioClip::Get("woosh");
  }

  /// A collider at `pos` with `tag`, on an object of its own (under `parent` if given).
  SceneObject* Thing(const char* name, const char* tag, Vec3 pos, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name);
    o->tag = tag;
    if (parent) o->transform().SetParent(&parent->transform(), false);
    // The position is set after the parent and in world space, so `pos` means the same place
    // whether or not there is a parent.
    o->transform().SetPosition(pos);
    o->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    return o;
  }

  BlastedMan* Person(Vec3 pos) { return Thing("Person", "PPL", pos)->AddComponent<BlastedMan>(); }

  /// A fence as the town has it: the fence itself, with its breakable collider on a child.
  SceneObject* Fence(const char* name, Vec3 pos) {
    SceneObject* fence = world.CreateObject(name);
    fence->transform().SetPosition(pos);
    fence->AddComponent<engine::BoxCollider>()->size = Vec3(4, 1.1f, 0.1f);
    SceneObject* hit = Thing("Collider", "Fence", pos, fence);
    // The tagged sphere is a trigger: it can be found by a query but blocks nothing, while the box
    // on the fence itself is the solid part.
    hit->GetComponent<engine::SphereCollider>()->isTrigger = true;
    return fence;
  }

  /// Runs the frames of `seconds` of game time.
  void Run(float seconds, float dt = kFrame) {
    // The frame count is rounded, because a quotient such as 0.4 s by 1/60 s may come out just
    // below 24 and would lose a frame if it were cut off.
    for (long n = std::lround(seconds / dt); n > 0; --n) world.Frame(dt);
  }

  // Returns the clips started since the last call and forgets them. It runs a frame of its own, so
  // each call also moves game time on by 1/60 s, which the tests with tight fuses have to leave
  // room for.
  std::vector<std::string> Played() {
    world.Frame(kFrame);  // the audio system hands new voices to the output
    auto names = output().PlayedClips();
    output().ClearPlayed();
    return names;
  }

  engine::NullAudioBackend& output() { return static_cast<engine::NullAudioBackend&>(audio.backend()); }

  // Members are built in the order of their declaration, so this one switches off log output to
  // stderr before the world and its systems exist. The world in turn comes before the systems that
  // hold a reference to it, and is destroyed after them.
  struct Quiet {
    Quiet() { engine::Log::SetStderr(false); }
  } quiet;
  engine::World world;
  engine::AnimationSystem animation{world};
  engine::AudioSystem audio{world};
  engine::ParticleSystemManager particles{world};
  PlayerController* player = nullptr;
  FxManager* fx = nullptr;
  AudioManager* sound = nullptr;
  GameManager* gm = nullptr;
};

// One blast at the origin and the push expected on a person standing `distance` along +x.
struct PushCase {
  const char* name;
  float distance;
  float radius;
  float multiplier;
  float push;
};

// Found by GoogleTest when it prints a parameter, which then shows the case's name instead of the
// bytes of the struct.
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class PersonPushTest : public ExplosionTest, public ::testing::WithParamInterface<PushCase> {};

// The expected values fit max(100, 500 * (1 - distance / 10)) * multiplier. At 5 the push is 250,
// and a rocket doubles it to 500. At 11 the falloff would be below zero, so the floor of 100 holds
// and the rocket's 2 makes it 200. The rocket's own radius of 12.5 decides only who is reached.
TEST_P(PersonPushTest, KillsWithAPushThatFallsOffToAFloor) {
  const PushCase& c = GetParam();
  BlastedMan* man = Person(Vec3(c.distance, 0, 0));
  // No frame runs between placing the person and the blast, so the new positions must be handed to
  // the physics by hand before the blast searches for colliders.
  engine::Physics::SyncTransforms();
  gm->MakeExplosion(Vec3(0), c.radius, c.multiplier);
  ASSERT_EQ(man->hits.size(), 1u);
  EXPECT_EQ(man->hits[0].damage, 100);
  EXPECT_FALSE(man->hits[0].head);
  EXPECT_NEAR(man->hits[0].force.x, c.push, 0.1f);  // straight away from the blast
  EXPECT_NEAR(man->hits[0].force.y, 0, 1e-4f);
}

// The push always follows the grenade's tuning (500 at the centre, 100 at its
// radius of 10), also for a rocket, whose multiplier scales it afterwards.
INSTANTIATE_TEST_SUITE_P(Blasts, PersonPushTest,
                         ::testing::Values(PushCase{"GrenadeAtItsEdge", 10, 10, 1, 100},
                                           PushCase{"GrenadeAtTheCentre", 0.001f, 10, 1, 500},
                                           PushCase{"GrenadeHalfway", 5, 10, 1, 250},
                                           PushCase{"RocketBeyondTheGrenadeRadius", 11, 12.5f, 2, 200},
                                           PushCase{"RocketHalfway", 5, 12.5f, 2, 500}),
                         [](const auto& p) { return std::string(p.param.name); });

// The loss is 20 minus the distance with the fraction dropped: 3.6 away gives 16.4 and costs 16,
// and 0.5 away gives 19.5 and costs 19. The rocket at 12 costs 8, not 16, so its multiplier plays
// no part.
TEST_F(ExplosionTest, PlayerLosesTwentyLessTheDistanceWhateverTheMultiplier) {
  struct {
    float distance, radius, multiplier;
    int loss;
  } cases[] = {{3.6f, 10, 1, 16}, {12, 12.5f, 2, 8}, {0.5f, 10, 1, 19}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    // Health is refilled for each case, since the losses would otherwise add up.
    player->health = 100;
    player->transform().SetPosition(Vec3(0, 0, c.distance));
    engine::Physics::SyncTransforms();
    gm->MakeExplosion(Vec3(0), c.radius, c.multiplier);
    EXPECT_EQ(player->health, 100 - c.loss);
  }
}

// The velocities do not depend on mass or distance: a crate of 5 gets 60, and cars of 1000 get 30
// both at 3 and at 8 from the blast. Only the spin of a car changes with its distance.
TEST_F(ExplosionTest, RocketThrowsLooseThingsAtSixtyAndCarsAtThirty) {
  auto body = [](SceneObject* o, float mass) {
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->mass = mass;
    rb->useGravity = false;
    // A high limit keeps the physics from capping the spins, which are compared with each other at
    // the end.
    rb->maxAngularVelocity = 100;
    return rb;
  };
  engine::RigidBody* crate = body(Thing("Crate", "Phzx", Vec3(0, 0, 4)), 5);
  SceneObject* shelf = world.CreateObject("Shelf");
  engine::RigidBody* onShelf = body(Thing("Jar", "Untagged", Vec3(0, 0, -4), shelf), 1);
  auto car = [&](const char* name, Vec3 at) {
    SceneObject* root = world.CreateObject(name);
    root->transform().SetPosition(at);
    engine::RigidBody* rb = body(root, 1000);
    // The collider with the tag sits on a child while the rigid body is on the root, so the blast
    // has to find its way from the collider it hits to the body of the car.
    Thing("Body", "Car", at, root)->GetComponent<engine::SphereCollider>()->radius = 1;
    return rb;
  };
  engine::RigidBody* nearCar = car("NearCar", Vec3(3, 0, 0));
  engine::RigidBody* farCar = car("FarCar", Vec3(-8, 0, 0));
  engine::Physics::SyncTransforms();

  gm->MakeExplosion(Vec3(0), 12.5f, 2);
  EXPECT_NEAR(glm::length(crate->velocity - Vec3(0, 0, 60)), 0, 1e-3f);
  EXPECT_EQ(onShelf->velocity, Vec3(0));  // a parented thing that is neither person, car nor tree
  EXPECT_NEAR(glm::length(nearCar->velocity - Vec3(30, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(farCar->velocity - Vec3(-30, 0, 0)), 0, 1e-3f);
  // The velocities above can be read right after the blast, but the spin is read only after a
  // frame with a physics step.
  world.Frame(0.05f);
  float nearSpin = glm::length(nearCar->angularVelocity);
  EXPECT_GT(nearSpin, 0);
  // A spin that grows in step with distance would give a ratio of 8 / 3, about 2.7, so asking for
  // more than 2 leaves a margin.
  EXPECT_GT(glm::length(farCar->angularVelocity), 2 * nearSpin);  // spins harder from farther out
}

// A fuse that runs out takes the oldest grenade, not the one it was started for. The first throw
// has 3 s, the second comes at 0.5 s with 1 s, so the fuse ending at 1.5 s blows up the first
// grenade and the one ending at 3 s blows up the second.
TEST_F(ExplosionTest, ThrownGrenadesExplodeOldestFirstWhicheverFuseRunsOut) {
  SceneObject* hand = world.CreateObject("FakeGrenade");
  hand->transform().SetPosition(Vec3(1, 2, 3));
  hand->transform().SetLocalScale(Vec3(2));
  gm->SpawnGrenade(hand, Vec3(0, 0, 10), 3, 10);
  ASSERT_EQ(gm->activeGrenades.size(), 1u);
  // A Ref turns false once its object is destroyed, so the test can still ask about a grenade that
  // has exploded.
  Ref<SceneObject> first = gm->activeGrenades[0];
  EXPECT_EQ(first->transform().position(), Vec3(1, 2, 3));
  EXPECT_NEAR(glm::length(first->transform().localScale() - Vec3(2)), 0, 1e-5f);
  // The throw adds 3 upward to the given velocity.
  EXPECT_EQ(first->GetComponent<engine::RigidBody>()->velocity, Vec3(0, 3, 10));

  Run(0.5f);
  gm->SpawnGrenade(hand, Vec3(0, 0, 10), 1, 10);  // a shorter fuse: it still sets off the older one
  Ref<SceneObject> second = gm->activeGrenades[1];
  Run(1.05f);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(Played(), std::vector<std::string>{"explosion"});
  EXPECT_TRUE(fx->explosionPs->isPlaying());  // with nothing in reach, still a bang
  // About 3.07 s have now passed since the first throw, just beyond its fuse of 3 s.
  Run(1.5f);
  EXPECT_FALSE(second);
  EXPECT_TRUE(gm->activeGrenades.empty());
}

// The throws come at 0, 0.2 and 0.4 s, so their fuses of 2 s end at 2.0, 2.2 and 2.4 s. The middle
// grenade is destroyed early, yet its place in the order must stay, or its fuse would set off the
// third one 0.2 s too soon.
TEST_F(ExplosionTest, ThreeThrowsExplodeInThrowOrderAndALostOneBurnsItsFuseQuietly) {
  SceneObject* hand = world.CreateObject("FakeGrenade");
  std::vector<Ref<SceneObject>> thrown;
  for (int i = 0; i < 3; ++i) {
    gm->SpawnGrenade(hand, Vec3(0, 0, 10), 2, 10);
    thrown.push_back(gm->activeGrenades.back());
    Run(0.2f);
  }
  world.Destroy(thrown[1].Get());  // gone before its time, say with its district
  Run(1.45f);                      // 2.05 s after the first throw
  EXPECT_FALSE(thrown[0]);
  EXPECT_TRUE(thrown[2]);
  EXPECT_EQ(Played(), std::vector<std::string>{"explosion"});
  Run(0.2f);  // the lost one's fuse: no blast, and the last one waits for its own
  EXPECT_TRUE(Played().empty());
  EXPECT_TRUE(thrown[2]);
  // This passes 2.4 s, where the third fuse ends.
  Run(0.2f);
  EXPECT_FALSE(thrown[2]);
  EXPECT_EQ(Played(), std::vector<std::string>{"explosion"});
}

TEST_F(ExplosionTest, TheGrenadeWeaponsThrowReachesTheWorldManager) {
  engine::TemplateRef rig = Load("templates/weapons/grenade.json");
  ASSERT_TRUE(rig);
  Weapon* weapon = rig->Instantiate()->GetComponent<Weapon>();
  ASSERT_TRUE(weapon && weapon->anim && weapon->fakeGrenade);
  EXPECT_EQ(weapon->type, WeaponType::Grenade);
  world.Frame(kFrame);
  EXPECT_EQ(weapon->loadedBullets, 1);
  EXPECT_TRUE(weapon->fakeGrenade->activeSelf());
  // Drops any sound made while the weapon came up, so the list below holds only the throw.
  Played();

  // Starts the throw, but the grenade is let go some time later by the animation, which is why the
  // test runs 0.4 s before it looks for one.
  weapon->ShootGunFx();  // what the weapon handler does on a throw
  Run(0.4f);
  EXPECT_EQ(gm->activeGrenades.size(), 1u);  // let go at release, by name
  EXPECT_FALSE(weapon->fakeGrenade->activeSelf());
  EXPECT_EQ(Played(), std::vector<std::string>{"woosh"});
  Run(0.5f);
  EXPECT_TRUE(weapon->fakeGrenade->activeSelf());  // the next one in the hand
  EXPECT_EQ(weapon->loadedBullets, 1);
  Run(1.5f);  // the fuse of 2 s from the release
  EXPECT_TRUE(gm->activeGrenades.empty());
  EXPECT_EQ(Played(), std::vector<std::string>{"explosion"});
}

// The marks form a ring of ten places. The eleventh request gets the first mark again, taken off
// its parent but left where it was in the world, and a place whose mark was destroyed is filled
// with a new one, so the order of the others does not change.
TEST_F(ExplosionTest, BulletMarksAreReusedInRingOrderAndComeOffWhatTheyStuckTo) {
  std::vector<Ref<SceneObject>> marks;
  for (int i = 0; i < 10; ++i) {
    Ref<SceneObject> mark = gm->GetBulletDecal();
    ASSERT_TRUE(mark);
    marks.push_back(mark);
  }
  SceneObject* wall = world.CreateObject("Wall");
  SceneObject* sign = world.CreateObject("Sign");
  sign->transform().SetPosition(Vec3(5, 0, 0));
  // The mark takes over the sign's frame here, which puts it at (5, 0, 0) in the world. That is
  // the position it must keep when it is detached below.
  marks[0]->transform().SetParent(&sign->transform(), false);  // stuck where the shot hit
  marks[1]->transform().SetParent(&wall->transform(), false);
  world.Destroy(wall);  // takes the second mark with it
  world.Frame(kFrame);

  Ref<SceneObject> eleventh = gm->GetBulletDecal();
  EXPECT_EQ(eleventh, marks[0]);
  EXPECT_EQ(eleventh->transform().parent(), nullptr);
  EXPECT_EQ(eleventh->transform().position(), Vec3(5, 0, 0));
  Ref<SceneObject> twelfth = gm->GetBulletDecal();  // the second was lost: a new one takes its place
  ASSERT_TRUE(twelfth);
  EXPECT_NE(twelfth, marks[0]);
  EXPECT_EQ(gm->bulletDecals[1], twelfth);
  EXPECT_EQ(gm->GetBulletDecal(), marks[2]);
  EXPECT_EQ(gm->bulletDecals.size(), 10u);
}

// Only reuse starts the melting. The first ten balls are new and are still there after 6 s, longer
// than the 5 s a reused ball lasts, while the eleventh throw takes the oldest ball and hides it 5
// s later.
TEST_F(ExplosionTest, OnlyAReusedSnowBallMeltsFiveSecondsLater) {
  SceneObject* hand = world.CreateObject("FakeGrenade");
  hand->transform().SetPosition(Vec3(0, 1, 0));
  std::vector<Ref<SceneObject>> balls;
  for (int i = 0; i < 10; ++i) {
    // A throw power of 15 makes these snowballs, so they go into snowBalls and not into
    // activeGrenades, and the fuse of 2 s has no effect.
    gm->SpawnGrenade(hand, Vec3(0, 0, 15), 2, 15);
    balls.push_back(gm->snowBalls.back());
  }
  EXPECT_TRUE(gm->activeGrenades.empty());  // snowballs never explode
  Run(6);
  for (const auto& ball : balls) EXPECT_TRUE(ball->activeSelf());
  auto played = Played();
  EXPECT_EQ(std::count(played.begin(), played.end(), "explosion"), 0);

  hand->transform().SetPosition(Vec3(0, 1, 20));
  gm->SpawnGrenade(hand, Vec3(0, 0, 15), 2, 15);
  EXPECT_EQ(gm->snowBalls.size(), 10u);
  EXPECT_EQ(balls[0]->transform().position(), Vec3(0, 1, 20));
  // The reused ball has been rolling since its first throw, so position and velocity must both be
  // set anew, with the same 3 upward as for a fresh one.
  EXPECT_EQ(balls[0]->GetComponent<engine::RigidBody>()->velocity, Vec3(0, 3, 15));
  Run(4.9f);
  EXPECT_TRUE(balls[0]->activeSelf());
  Run(0.2f);
  EXPECT_FALSE(balls[0]->activeSelf());
  EXPECT_TRUE(fx->snowHitPs->isPlaying());
  for (size_t i = 1; i < balls.size(); ++i) EXPECT_TRUE(balls[i]->activeSelf());

  gm->SpawnGrenade(hand, Vec3(0, 0, 15), 2, 15);  // the next in the ring
  EXPECT_TRUE(balls[1]->activeSelf());
  // Melting is a delayed call by name, so a pending one shows that the second reuse has started
  // its own wait.
  EXPECT_TRUE(gm->IsInvoking("RemoveSnowBall"));
}

TEST_F(ExplosionTest, BlastsReachHitReactionsButDoNotSetOffTheRadios) {
  SceneObject* machine = Thing("Machine", "Act", Vec3(3, 0, 0));
  auto* spy = machine->AddComponent<test::HitSpy>();
  SceneObject* lamp = Thing("Lamp", "Act", Vec3(0, 0, 3));
  SceneObject* bulb = world.CreateObject("Bulb");
  // A lamp that reacts to the blast would switch its bulb. The bulb starts active, so finding it
  // still active at the end shows that the blast left the lamp alone.
  auto* light = lamp->AddComponent<Interactable>();
  light->Music = false;
  light->switchLight = true;
  light->thingToSwitch = bulb;
  engine::Physics::SyncTransforms();
  gm->MakeExplosion(Vec3(0), 10, 1);
  ASSERT_EQ(spy->hits.size(), 1u);
  EXPECT_EQ(spy->hits[0].kind, HitKind::Blast);
  EXPECT_GT(spy->hits[0].force.x, 0);  // away from the blast
  EXPECT_TRUE(bulb->activeSelf());
}

// The blast at 0 s breaks the first fence and the tree, and the two distant fences are broken at 1
// s. The checks at 59.9, 60.1 and 61.1 s therefore fall just before the first pair returns,
// between the two pairs, and after the last.
TEST_F(ExplosionTest, BrokenFencesAndTreesStandUpAMinuteLaterInBreakOrder) {
  SceneObject* first = Fence("FirstFence", Vec3(3, 0, 0));
  SceneObject* tree = world.CreateObject("Tree");
  tree->tag = "Tree";
  tree->transform().SetPosition(Vec3(0, 0, 5));
  // The tag is on the tree while the collider is on an untagged child, the reverse of a fence, so
  // the blast has to look at the parent as well.
  Thing("Hit", "Untagged", Vec3(0, 1.5f, 5), tree)->GetComponent<engine::SphereCollider>()->isTrigger = true;
  SceneObject* second = Fence("SecondFence", Vec3(40, 0, 0));
  SceneObject* lost = Fence("LostFence", Vec3(-40, 0, 0));
  engine::Physics::SyncTransforms();

  gm->MakeExplosion(Vec3(0), 10, 1);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(tree->activeSelf());
  EXPECT_TRUE(fx->fencePs->isPlaying());
  EXPECT_TRUE(fx->treePs->isPlaying());
  Run(1);
  gm->BreakFence(&second->transform().GetChild(0)->object());  // a car running into it
  gm->BreakFence(&lost->transform().GetChild(0)->object());
  // Trees wait in the same list as fences: two from the blast and two from the calls above.
  EXPECT_EQ(gm->fences.size(), 4u);
  world.Destroy(lost);  // its district unloaded while it lay broken

  Run(58.9f, 0.1f);
  EXPECT_FALSE(first->activeSelf());
  Run(0.2f, 0.1f);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(tree->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  Run(1, 0.1f);
  EXPECT_TRUE(second->activeSelf());
  // The destroyed fence must leave the list too when its minute is over, without holding up the
  // rest.
  EXPECT_TRUE(gm->fences.empty());
}

TEST_F(ExplosionTest, DroppedCashIsThrownUpAndVanishesAfterFortySeconds) {
  gm->SpawnCash(Vec3(2, 1, 3));
  Ref<SceneObject> cash = world.FindWithTag("Money");
  ASSERT_TRUE(cash);
  EXPECT_EQ(cash->transform().position(), Vec3(2, 1, 3));
  Vec3 v = cash->GetComponent<engine::RigidBody>()->velocity;
  // The upward speed is one of two values, while the sideways speeds only have a bound, so the
  // test holds for any random draw.
  EXPECT_TRUE(v.y == 4 || v.y == 6) << v.y;
  EXPECT_LE(std::abs(v.x), 2.2f);
  EXPECT_LE(std::abs(v.z), 2.2f);
  // Checked at 39.8 and 40.1 s, on both sides of the forty seconds.
  Run(39.8f, 0.1f);
  EXPECT_TRUE(cash);
  Run(0.3f, 0.1f);
  EXPECT_FALSE(cash);
}

}  // namespace
}  // namespace game
