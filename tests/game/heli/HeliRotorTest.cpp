// The rotors: blades turning with the engine's power, strikes that knock the
// helicopter and bleed its power, and the main rotor tearing off after more
// than 3 s of contact with the player's helicopter.
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/heli/HeliFixture.h"

namespace game::test {

using RotorTest = HeliTest;

namespace {
// A box overlapping the tip of the main rotor of a helicopter at the origin.
constexpr Vec3 kRotorTip{4.2f, 2.57f, 0.3f};
}  // namespace

// The rows bracket the 3 s limit from both sides, then vary one condition at a time: a break in
// the contact, a helicopter that is not the player's, and a trigger zone in place of a solid wall.
TEST_F(RotorTest, TheMainRotorExplodesAfterMoreThanThreeSecondsOfContactWithThePlayersHelicopter) {
  struct Case {
    const char* what;
    bool players;       // the helicopter is GameManager.heliToDrive
    float touch;        // seconds in contact
    bool leavesAndComesBack;
    bool explodes;
    bool zone = false;  // a trigger zone instead of a wall
  };
  // The third row adds up to 5.8 s of contact but never more than 2.9 s in one go, so it passes
  // only if leaving sets the count back to zero.
  const Case cases[] = {
      {"3.1 s", true, 3.1f, false, true},
      {"2.9 s", true, 2.9f, false, false},
      {"2.9 s, away, 2.9 s again", true, 2.9f, true, false},
      {"3.1 s, someone else's", false, 3.1f, false, false},
      {"3.1 s in a trigger zone", true, 3.1f, false, false, true},
  };
  for (const Case& c : cases) {
    // The player is shared by the cases, and the first one costs kCrashDamage; without the reset
    // the next health check would start too low.
    player->health = 100;
    engine::HeliController* heli = HeldHeli(0.2f);  // too little power to strike: the clock runs all the same
    gm->heliToDrive = c.players ? heli : nullptr;
    HeliPropeller& rotor = Rotor(*heli, "MainRotor");
    SceneObject* wall = Box("Wall", kRotorTip, {1, 1, 1});
    wall->GetComponent<engine::BoxCollider>()->isTrigger = c.zone;
    Run(c.touch);
    // Checks the count right after the break, then puts the wall back for a second touch of the
    // same length.
    if (c.leavesAndComesBack) {
      wall->transform().SetPosition({20, 0.5f, 20});
      Run(0.1f);
      EXPECT_EQ(rotor.dmg, 0) << c.what;
      wall->transform().SetPosition(kRotorTip);
      Run(c.touch);
    }
    EXPECT_EQ(rotor.crashed, c.explodes) << c.what;
    EXPECT_EQ(heli->enabled(), !c.explodes) << c.what;
    // The torn-off rotor becomes a root object of its own, which is also why it has to be
    // destroyed separately below.
    EXPECT_EQ(rotor.transform().parent() == nullptr, c.explodes) << c.what << ": detached";
    EXPECT_EQ(player->health, c.explodes ? 100 - HeliPropeller::kCrashDamage : 100) << c.what;
    EXPECT_FALSE(rotor._hit) << c.what << ": no strike at power 0.2";
    EXPECT_EQ(rotor._hitForce, 0) << c.what;
    if (c.explodes) {
      // To fall as a loose part the rotor needs a body moved by physics and a solid collider;
      // while attached it is a trigger.
      auto* body = rotor.GetComponent<engine::RigidBody>();
      EXPECT_FALSE(body->isKinematic);
      EXPECT_FALSE(rotor.GetComponent<engine::Collider>()->isTrigger);
      auto* sounds = heli->object().GetComponentInChildren<HeliSounds>(true);
      EXPECT_FALSE(sounds->enabled());
      EXPECT_FALSE(sounds->GetComponent<engine::AudioSource>()->isPlaying()) << "the engine falls silent";
      // The wall is taken away so that it cannot hold the rotor up. A free fall of 0.5 s would be
      // about 1.2 units, but the cabin is in the way, so a drop of 0.15 is enough.
      wall->transform().SetPosition({20, 0.5f, 20});
      Run(0.5f);
      EXPECT_LT(rotor.transform().position().y, kRotorTip.y - 0.15f) << "it falls, onto the cabin at first";
      world.DestroyImmediate(&rotor.object());
    }
    world.DestroyImmediate(&heli->object());
    world.DestroyImmediate(wall);
    Step();
  }
}

// The helicopter is kinematic, so the knock is read from _hitForce rather than from its motion. A
// body of 20 gives no knock at all, yet still counts as a hit, with sparks and the body flung
// away.
TEST_F(RotorTest, StrikesWithPowerKnockTheHelicopterByWhatTheyHit) {
  struct Case {
    const char* what;
    float mass;  // 0: a static wall
    float knock;
  };
  const Case cases[] = {{"a wall", 0, 10}, {"a body of 4", 4, 4}, {"a body of 20", 20, 0}};
  for (const Case& c : cases) {
    engine::HeliController* heli = HeldHeli(1);
    HeliPropeller& rotor = Rotor(*heli, "MainRotor");
    // Mass 0 picks a static wall. Both kinds are unit boxes in the same place, so the cases differ
    // only in what is struck.
    SceneObject* thing = c.mass > 0 ? &Floating("Thing", kRotorTip, c.mass)->object() : Box("Wall", kRotorTip, {1, 1, 1});
    Run(0.1f);
    EXPECT_TRUE(rotor._hit) << c.what;
    EXPECT_TRUE(heli->bladesHitting) << c.what;
    EXPECT_NEAR(rotor._hitForce, c.knock, 1e-3f) << c.what;
    EXPECT_TRUE(rotor.HitParticles->GetComponent<engine::ParticleSystem>()->isEmitting()) << c.what;
    // The box is 1 wide and centred at x = 4.2, so its inner face is at 3.7; the sparks must lie
    // between 3.4 and 4.0.
    EXPECT_NEAR(rotor.HitParticles->transform().position().x, kRotorTip.x - 0.5f, 0.3f) << c.what << ": sparks at the tip";
    if (c.mass > 0) {
      auto* body = thing->GetComponent<engine::RigidBody>();
      EXPECT_GT(body->velocity.y, 0) << c.what << ": flung up";
      EXPECT_LT(glm::dot(body->velocity, rotor.transform().right()), 0) << c.what << ": and to the rotor's left";
    }
    world.DestroyImmediate(&heli->object());
    world.DestroyImmediate(thing);
    Step();
  }
}

// Contact and knock end separately: the hit flags clear in the first step without a touch, while
// the force runs down from 4. It must outlast 0.5 s and be gone by about 0.7 s, so a steady loss
// would be roughly 6 to 8 a second.
TEST_F(RotorTest, AKnockDiesAwayAboutTwoThirdsOfASecondAfterTheLastTouch) {
  engine::HeliController* heli = HeldHeli(1);
  HeliPropeller& rotor = Rotor(*heli, "MainRotor");
  engine::RigidBody* thing = Floating("Thing", kRotorTip, 4);
  Run(0.1f);
  thing->transform().SetPosition({30, 5, 30});
  Step();
  EXPECT_FALSE(rotor._hit);
  EXPECT_FALSE(heli->bladesHitting);
  EXPECT_GT(rotor._hitForce, 3.5f);
  Run(0.5f);
  EXPECT_GT(rotor._hitForce, 0);
  Run(0.2f);
  // At or below zero, since the last subtraction may overshoot.
  EXPECT_LE(rotor._hitForce, 0);
}

// Switching an object off ends the contact without anything moving apart, so the rotor has to
// notice that what it touched is no longer active. Otherwise the strike and the count would go on
// with nothing there.
TEST_F(RotorTest, ATreeKnockedDownUnderTheBladesEndsTheStrikeAndTheCount) {
  engine::HeliController* heli = HeldHeli(1);
  gm->heliToDrive = heli;
  HeliPropeller& rotor = Rotor(*heli, "MainRotor");
  SceneObject* tree = Box("Tree", kRotorTip, {1, 1, 1});
  Run(2.5f);
  ASSERT_TRUE(rotor._hit);
  ASSERT_TRUE(heli->bladesHitting);
  tree->SetActive(false);  // felled: switched off where it stood
  Run(0.1f);
  EXPECT_FALSE(rotor._hit);
  EXPECT_FALSE(heli->bladesHitting);
  EXPECT_EQ(rotor.dmg, 0);
  SceneObject* fence = Box("Fence", kRotorTip, {1, 1, 1});
  // If the earlier 2.5 s were still counted, this second would make 3.5 s, past the limit of 3,
  // and the rotor would tear off.
  Run(1);  // a short touch later is a short touch
  EXPECT_FALSE(rotor.crashed);
  world.DestroyImmediate(fence);
  world.DestroyImmediate(tree);
}

// Power drops by 0.6 a second: after 0.2 s it is 1 - 0.12 = 0.88. The floor of 0.75 is reached
// after about 0.42 s; without it, 1.2 s of contact would leave 0.28.
TEST_F(RotorTest, StrikingBleedsTheEngineDownToThreeQuartersAndNoFurther) {
  engine::HeliController* heli = HeldHeli(1);
  SceneObject* wall = Box("Wall", kRotorTip, {1, 1, 1});
  Run(0.2f);
  EXPECT_NEAR(heli->PowerFraction(), 1 - 0.6f * 0.2f, 0.03f);
  Run(1);
  EXPECT_NEAR(heli->PowerFraction(), 0.75f, 0.013f);
  world.DestroyImmediate(wall);
}

// At full power the main rotor turns 600 degrees a second and the tail 1000, both in proportion to
// power. Over 0.1 s the turn stays below 180 degrees, beyond which the angle between two rotations
// would no longer tell how far the blades went.
TEST_F(RotorTest, BladesTurnWithTheEnginesPowerAndTheBlurFadesIn) {
  struct Case {
    float power;
    float mainDegrees, tailDegrees;  // in 0.1 s
    float blurAlpha;
  };
  for (Case c : {Case{1, 60, 100, 0.8f}, Case{0.5f, 30, 50, 0.3f}, Case{0, 0, 0, -0.2f}}) {
    engine::HeliController* heli = HeldHeli(c.power);
    HeliPropeller& main = Rotor(*heli, "MainRotor");
    HeliPropeller& tail = Rotor(*heli, "TailRotor");
    Run(0.1f);
    engine::Quat mainTurn = main.HeliBlades->transform().localRotation();
    engine::Quat tailTurn = tail.HeliBlades->transform().localRotation();
    EXPECT_NEAR(engine::math::Angle(mainTurn, engine::math::Identity()), c.mainDegrees, 0.5f) << c.power;
    EXPECT_NEAR(engine::math::Angle(tailTurn, engine::math::Identity()), c.tailDegrees, 0.5f) << c.power;
    // A direction that a rotation leaves unchanged is its axis, so the cross product with the
    // turned axis must vanish. At zero power nothing turns and the check would prove nothing.
    if (c.power > 0) {
      EXPECT_NEAR(glm::length(glm::cross(mainTurn * engine::math::kUp, engine::math::kUp)), 0, 1e-3f) << "about y";
      EXPECT_NEAR(glm::length(glm::cross(tailTurn * engine::math::kForward, engine::math::kForward)), 0, 1e-3f)
          << "about z";
    }
    auto* blur = main.BladesBlur->GetComponent<engine::MeshRenderer>();
    // The expected alpha is the power less 0.2: 0.8 at full, 0.3 at half and -0.2 at rest. The
    // negative value is kept as it is, not clamped to zero.
    EXPECT_NEAR(blur->drawColor().a, c.blurAlpha, 1e-4f) << c.power;
    world.DestroyImmediate(&heli->object());
    Step();
  }
}

}  // namespace game::test
