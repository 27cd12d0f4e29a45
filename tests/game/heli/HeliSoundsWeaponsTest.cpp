// The engine's sound from its power, and the helicopter's guns: rounds and
// rockets used up one by one, pods taking turns, shots landing after their
// flight time, pushes and the rocket's blast, silence while nobody flies it;
// what is seen of the shots, the sight, and the rocket button's lamp.
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/controls/HeliRocketLamp.h"
#include "game/fx/HeliShotFx.h"
#include "game/core/HitReaction.h"
#include "tests/game/heli/HeliFixture.h"

namespace game::test {

using HeliGunsTest = HeliTest;

namespace {

/// Writes down the hits its object is told about.
class HitCounter : public engine::Behaviour, public HitReaction {
  ENGINE_CLASS(HitCounter, engine::Behaviour)

 public:
  // Counts only hits of the helicopter gun kind, so a hit of another kind on the same target
  // cannot make a test pass.
  int heliGunHits = 0;
  void OnHit(const Hit& hit) override {
    if (hit.kind == HitKind::HeliGun) ++heliGunHits;
  }
};

ENGINE_REGISTER(HitCounter) {}

}  // namespace

TEST_F(HeliGunsTest, TheEngineSoundFollowsThePower) {
  struct Case {
    float power, volume, pitch;
  };
  for (Case c : {Case{1, 0.5f, 1.1f}, Case{0.5f, 0.25f, 0.6f}, Case{0, 0, 0.1f}}) {
    engine::HeliController* heli = HeldHeli(c.power);
    auto* sounds = heli->object().GetComponentInChildren<HeliSounds>();
    Step();
    auto* source = sounds->GetComponent<engine::AudioSource>();
    EXPECT_NEAR(source->volume, c.volume, 1e-5f) << c.power;
    EXPECT_NEAR(source->pitch, c.pitch, 1e-5f) << c.power;
    EXPECT_TRUE(source->isPlaying()) << "a loop, silent at zero power rather than stopped";
    world.DestroyImmediate(&heli->object());
  }
}

// A helicopter held still in the air with its controls switched on by hand, without boarding.
// Because its body is kinematic the muzzles stay put, so a point worked out with Ahead is still in
// the line of fire when the shot lands. Pivot 0 is the gun; 1 and 2 are the rocket pods.
class HeliWeaponsTest : public HeliTest {
 protected:
  HeliWeaponsTest() {
    heli = HeldHeli(0.5f, {0, 20, 0});  // up where the muzzles' slightly lowered aim clears the ground
    heli->controlsEnabled = true;
    guns = heli->object().GetComponentInChildren<HeliWeapons>();
  }

  engine::Vec3 Muzzle(size_t i) const { return guns->WeaponsPivot[i]->transform().position(); }
  // Measured along the muzzle's own forward, not the helicopter's: the aim is slightly lowered,
  // and over 100 units the difference would miss a small target.
  engine::Vec3 Ahead(size_t i, float distance) const {
    return Muzzle(i) + guns->WeaponsPivot[i]->transform().forward() * distance;
  }
  // Tells that a shot was fired only if the source was silent before; tests that look for a
  // further shot stop it first.
  bool Sounded(size_t i) const { return guns->WeaponsPivot[i]->GetComponent<engine::AudioSource>()->isPlaying(); }
  /// One round, or one rocket, loaded and fired by a press of its button.
  void FireOne(bool rocket) {
    // One step with the buttons up, so that targets just placed are in the world before the shot.
    // Loading exactly one then rules out a second shot.
    Step();
    (rocket ? guns->Rockets : guns->Bullets) = 1;
    rocket ? ui->SetShootRockets(true) : ui->SetShootBulletsH(true);
    Step();
    // The button was down for a single step, and that step already counts towards the flight time
    // that callers wait for.
    ui->SetShootRockets(false);
    ui->SetShootBulletsH(false);
  }

  engine::HeliController* heli = nullptr;
  HeliWeapons* guns = nullptr;
};

TEST_F(HeliWeaponsTest, TheLastRoundFiresOnceAndThenTheGunIsSilent) {
  guns->Bullets = 1;
  ui->SetShootBulletsH(true);
  Step();
  EXPECT_EQ(guns->Bullets, 0);
  EXPECT_TRUE(Sounded(0));
  EXPECT_GT(guns->_curBulletReload, 0) << "a shot at nothing still reloads";
  // Stopped by hand, so any sound heard after the next 2 s, with the button still held, would have
  // to come from a new shot.
  guns->WeaponsPivot[0]->GetComponent<engine::AudioSource>()->Stop();
  Run(2);
  EXPECT_EQ(guns->Bullets, 0);
  EXPECT_FALSE(Sounded(0));
}

// The button stays down for the whole pass, and the reload time sets the pace. If both pods fired
// at once, or one fired twice running, the recorded order would differ.
TEST_F(HeliWeaponsTest, RocketPodsTakeTurnsStartingWithTheAuthoredSide) {
  for (bool rightFirst : {true, false}) {
    guns->_rightRocketSide = rightFirst;
    guns->Rockets = 3;
    guns->RocketReloadTime = 0.5f;
    // The passes share one gun, so the wait left by the last rocket of the first pass is cleared;
    // the first shot of the second is expected within one step.
    guns->_curRocketReload = 0;
    ui->SetShootRockets(true);
    std::vector<size_t> order;
    for (int shot = 0; shot < 3; ++shot) {
      for (size_t pod : {1u, 2u}) guns->WeaponsPivot[pod]->GetComponent<engine::AudioSource>()->Stop();
      // The first rocket leaves in the first step; each later one needs the 0.5 s reload to run
      // out.
      Run(shot == 0 ? kStep : 0.5f);
      for (size_t pod : {1u, 2u})
        if (Sounded(pod)) order.push_back(pod);
    }
    ui->SetShootRockets(false);
    size_t first = rightFirst ? 1 : 2, second = rightFirst ? 2 : 1;
    EXPECT_EQ(order, (std::vector<size_t>{first, second, first})) << (rightFirst ? "right first" : "left first");
    EXPECT_EQ(guns->Rockets, 0);
  }
}

// The flight takes 0.012 s a unit for a round and 0.018 s for a rocket, hence 1.2 s and 1.8 s over
// 100 units.
TEST_F(HeliWeaponsTest, ShotsLandAfterTheirFlightTimeAndPushAlongTheHeading) {
  struct Case {
    bool rocket;
    float landsAfter;  // 100 units away
  };
  for (Case c : {Case{false, 1.2f}, Case{true, 1.8f}}) {
    size_t muzzle = c.rocket ? 1 : 0;
    guns->_rightRocketSide = true;
    // The box is 1 deep, so a centre at 100.5 puts its near face at 100. It floats without
    // gravity, so its velocity stays exactly zero until it is hit.
    engine::RigidBody* target = Floating("Target", Ahead(muzzle, 100.5f), 5, {1, 1, 1});
    auto* counter = target->object().AddComponent<HitCounter>();
    FireOne(c.rocket);
    // Stops about 0.04 s short of the landing, allowing for steps already run; the 0.1 s that
    // follows carries on past it.
    Run(c.landsAfter - 2 * kStep - 0.04f);
    EXPECT_EQ(target->velocity, Vec3(0)) << (c.rocket ? "rocket" : "bullet") << " still in flight";
    Run(0.1f);
    EXPECT_GT(glm::dot(target->velocity, heli->transform().forward()), 0.5f) << (c.rocket ? "rocket" : "bullet");
    // Exactly one for both weapons: a rocket's direct hit and its blast must not be reported to
    // the target twice.
    EXPECT_EQ(counter->heliGunHits, 1);
    world.DestroyImmediate(&target->object());
  }
}

TEST_F(HeliWeaponsTest, ARocketThrowsTheBodiesNearItsImpactOutwards) {
  guns->_rightRocketSide = true;
  Vec3 impact = Ahead(1, 30);
  SceneObject* wall = Box("Wall", impact + Vec3(0, 0, 0.5f), {6, 6, 1});  // no body: no push of its own
  // Both bodies float 2 units in front of the wall's face. This one is about 4.5 units from the
  // impact, the far one about 14.1, so the blast's reach has to end somewhere between.
  Vec3 beside = impact + Vec3(4, 0, -2);
  engine::RigidBody* nearBody = Floating("Near", beside, 5);
  engine::RigidBody* farBody = Floating("Far", impact + Vec3(14, 0, -2), 5);
  Step();
  guns->Rockets = 1;
  ui->SetShootRockets(true);
  Run(0.7f);  // 30 units: 0.54 s of flight
  EXPECT_GT(glm::dot(nearBody->velocity, beside - impact), 0) << "thrown away from the impact";
  EXPECT_GT(nearBody->velocity.y, 0) << "and upwards";
  EXPECT_EQ(farBody->velocity, Vec3(0)) << "out of reach";
  world.DestroyImmediate(wall);
}

// The round needs 50 * 0.012 = 0.6 s and has flown about 0.2 s when time stops. The 2 s at time
// scale zero must add nothing to its flight, nor shorten the reload.
TEST_F(HeliWeaponsTest, StoppedTimeFreezesTheReloadsAndTheShotsInFlightAndFiresNothing) {
  engine::RigidBody* target = Floating("Target", Ahead(0, 50.5f), 5);
  Step();
  guns->Bullets = 10;
  ui->SetShootBulletsH(true);
  Step();
  ui->SetShootBulletsH(false);
  Run(0.2f);  // reloaded, the round still in flight
  EXPECT_EQ(guns->Bullets, 9);
  const float reload = guns->_curBulletReload;
  engine::Time::SetTimeScale(0);
  // The gun has reloaded and the button is down, so only the stopped time keeps it from firing.
  ui->SetShootBulletsH(true);
  Run(2);  // far longer than the 0.6 s flight
  EXPECT_EQ(guns->Bullets, 9);
  EXPECT_EQ(guns->_curBulletReload, reload);
  EXPECT_EQ(target->velocity, Vec3(0));
  // Let go before time runs again, or the gun would fire once more. The remaining 0.5 s brings the
  // first round to about 0.7 s, past its landing.
  ui->SetShootBulletsH(false);
  engine::Time::SetTimeScale(1);
  Run(0.5f);
  EXPECT_GT(glm::dot(target->velocity, heli->transform().forward()), 0);
}

// Loaded, with both buttons held for a second, so unchanged counts can only be due to the controls
// being off.
TEST_F(HeliWeaponsTest, NothingFiresWhileNobodyFliesIt) {
  heli->controlsEnabled = false;
  guns->Bullets = guns->Rockets = 5;
  ui->SetShootBulletsH(true);
  ui->SetShootRockets(true);
  Run(1);
  EXPECT_EQ(guns->Bullets, 5);
  EXPECT_EQ(guns->Rockets, 5);
}

// Watches a shot at two moments, halfway and just after landing. The objects are found by name,
// and the two weapons use different names, so what the first case leaves behind cannot stand in
// for the second.
TEST_F(HeliWeaponsTest, EachShotIsSeenFlyingToWhereItLandsAndLanding) {
  struct Case {
    bool rocket;
    const char *flying, *landing;
  };
  for (Case c : {Case{false, "HeliTracer", "HeliImpact"}, Case{true, "HeliRocket", "HeliBlast"}}) {
    const char* what = c.rocket ? "rocket" : "round";
    size_t muzzle = c.rocket ? 1 : 0;
    guns->_rightRocketSide = true;
    Vec3 from = Muzzle(muzzle), face = Ahead(muzzle, 40);
    SceneObject* wall = Box("Wall", face + guns->WeaponsPivot[muzzle]->transform().forward() * 0.5f, {8, 8, 1});
    FireOne(c.rocket);
    // The flight constants are seconds per unit: 40 units take 0.48 s for a round and 0.72 s for a
    // rocket.
    const float flight = 40 * (c.rocket ? HeliWeapons::kRocketFlight : HeliWeapons::kBulletFlight);
    // One step less than half, because FireOne has already run the step in which the shot was
    // fired.
    Run(flight / 2 - kStep);
    SceneObject* shot = world.Find(c.flying);
    ASSERT_TRUE(shot) << what;
    EXPECT_TRUE(shot->activeSelf()) << what;
    EXPECT_NEAR(engine::math::Distance(shot->transform().position(), from), 20, 2.5f) << what << " halfway there";
    EXPECT_EQ(world.Find(c.landing), nullptr) << what << " not landed yet";
    Run(flight / 2 + 0.1f);
    SceneObject* landed = world.Find(c.landing);
    ASSERT_TRUE(landed) << what;
    EXPECT_LT(engine::math::Distance(landed->transform().position(), face), 0.1f) << what;
    EXPECT_TRUE(landed->GetComponent<engine::ParticleSystem>()->isPlaying()) << what;
    // A rocket is judged by its Body child and a tracer by the whole object, as they vanish in
    // different ways.
    if (c.rocket) {
      EXPECT_FALSE(shot->transform().Find("Body")->object().activeSelf()) << "the rocket is gone";
      EXPECT_TRUE(landed->GetComponent<engine::AudioSource>()->isPlaying()) << "the bang";
    } else {
      EXPECT_FALSE(shot->activeSelf()) << "the tracer is gone";
    }
    world.DestroyImmediate(wall);
  }
}

TEST_F(HeliWeaponsTest, TheSightMarksWhatTheGunPointsAtWhileFlown) {
  Vec3 face = Ahead(0, 30);
  SceneObject* wall = Box("Wall", face + guns->WeaponsPivot[0]->transform().forward() * 0.5f, {8, 8, 1});
  Step();
  // Fetched only after a step has run, then given another, so that it is placed against the wall
  // before it is measured.
  SceneObject* sight = guns->GetComponent<HeliShotFx>()->sight.Get();
  ASSERT_TRUE(sight);
  Step();
  EXPECT_TRUE(sight->activeSelf());
  EXPECT_LT(engine::math::Distance(sight->transform().position(), face), 1) << "on the wall, lifted off it";
  heli->controlsEnabled = false;
  Step();
  EXPECT_FALSE(sight->activeSelf()) << "nobody flies it";
  world.DestroyImmediate(wall);
}

TEST_F(HeliWeaponsTest, TheRocketButtonIsLitOnlyWhileARocketIsReady) {
  gm->heliToDrive = heli;
  SceneObject* button = world.CreateObject("RocketBtn");
  button->AddComponent<engine::Image>();
  auto* lamp = button->AddComponent<HeliRocketLamp>();
  // Two rockets, so that one is left after the shot: the lamp then goes dark because of the reload
  // and not for want of rockets.
  guns->Rockets = 2;
  guns->RocketReloadTime = 0.5f;
  Step();
  EXPECT_TRUE(lamp->lit);
  ui->SetShootRockets(true);
  Step();
  ui->SetShootRockets(false);
  Step();
  EXPECT_FALSE(lamp->lit) << "reloading";
  EXPECT_EQ(button->GetComponent<engine::Image>()->color, lamp->dimColor);
  Run(0.5f);
  EXPECT_TRUE(lamp->lit) << "reloaded";
  EXPECT_EQ(button->GetComponent<engine::Image>()->color, lamp->litColor);
  // The reload is over by now, so the empty count alone must put the lamp out.
  guns->Rockets = 0;
  Step();
  EXPECT_FALSE(lamp->lit) << "empty";
}

}  // namespace game::test
