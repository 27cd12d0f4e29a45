// Golf's stroke, strength limits, camera and hole; the ferris wheel's level
// gondolas; the scare figures' roaming and their jump at the player.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/activities/FerrisWheel.h"
#include "game/activities/GolfManager.h"
#include "game/activities/Golfer.h"
#include "game/activities/JumpScare.h"
#include "game/activities/Selfie.h"
#include "game/fx/FxManager.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// One frame of simulated time. At 0.02 s, 50 frames make a second, so `Run(3)` is 150 frames and
// `Run(kPropsFrame)` is exactly one.
constexpr float kPropsFrame = 0.02f;

// Gives each test its own world with physics, a fixed random seed and a clean input state. Input
// is global rather than part of the world, so it is reset both before and after a test; otherwise
// a key left down would reach the next one.
class PropsTest : public ::testing::Test {
 protected:
  PropsTest() {
    engine::Log::SetStderr(false);
    engine::Random::Seed(9);
    engine::Input::Reset();
    engine::PhysicsWorld::Attach(world);
  }
  ~PropsTest() override { engine::Input::Reset(); }

  // `at` is in the parent's space, or the world's without a parent. It is set after parenting, so
  // it places the object relative to its final parent.
  SceneObject* Make(const char* name, SceneObject* parent = nullptr, Vec3 at = Vec3(0)) {
    SceneObject* o = world.CreateObject(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition(at);
    return o;
  }
  void Run(float seconds) {
    // Rounds to the nearest count, since a plain cast could lose a frame when the float division
    // lands just below a whole number. Input opens its frame before the world runs, so a key set
    // between two calls is seen by the next frame.
    for (long n = std::lround(seconds / kPropsFrame); n > 0; --n) {
      engine::Input::BeginFrame(kPropsFrame);
      world.Frame(kPropsFrame);
    }
  }

  engine::World world;
};

// A small golf course: tee at the origin, hole 16 m along +z, so a heading of 0 degrees points at
// the hole.
class GolfTest : public PropsTest {
 protected:
  GolfTest() {
    // The box is 1 m thick and centred at -0.5, so its top lies at height 0 and a ball of radius
    // 0.07 placed at 0.07 just rests on it.
    Make("Floor", nullptr, {0, -0.5f, 0})->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
    SceneObject* root = Make("Golf");
    SceneObject* cam = Make("GolfCam", root);
    ball = Make("Ball", root, {0, 0.07f, 0});
    ball->AddComponent<engine::SphereCollider>()->radius = 0.07f;
    body = ball->AddComponent<engine::RigidBody>();
    body->mass = 0.5f;
    SceneObject* hole = Make("Hole", root, {0, 0, 16});
    SceneObject* tee = Make("CamTargetPos", root, {0, 1.5f, -2.8f});
    golf = root->AddComponent<GolfManager>();
    golf->golfCam = cam, golf->golfBall = ball, golf->targetHole = hole, golf->camTargetPos = tee;
    SceneObject* aim = Make("AimPs", root, {0, 0.07f, 0});
    auto* ps = aim->AddComponent<engine::ParticleSystem>();
    golfer = Make("Golfer", Make("Tee", root))->AddComponent<Golfer>();
    golfer->aimPs = ps;
    golfer->ballrb = body;
    golf->aim = aim;
    strokeBtn = Make("Stroke", root);
    golf->roundControls = {strokeBtn};
    // One frame passes only after all references are wired, so the components first run with a
    // complete course. `golfMan` is left unset above because the golfer finds it itself.
    Run(kPropsFrame);
  }

  SceneObject* ball = nullptr;
  engine::RigidBody* body = nullptr;
  GolfManager* golf = nullptr;
  Golfer* golfer = nullptr;
  SceneObject* strokeBtn = nullptr;
};

TEST_F(GolfTest, TheCameraFliesInFromAboveTheHoleThenFollowsTheBallForGood) {
  EXPECT_EQ(golfer->golfMan.Get(), golf);  // found two levels up
  // The offset runs from camera to ball: 0 - (-2.8) = 2.8 along z.
  EXPECT_NEAR(golf->camOffset.z, 2.8f, 1e-4f);
  Run(3);
  const Vec3 cam = golf->golfCam->transform().position();
  EXPECT_NEAR(cam.z, -2.8f, 0.05f);  // settled at the tee view
  golfer->HitBall();
  EXPECT_TRUE(golf->followBall);
  EXPECT_EQ(golf->strokes, 1);
  Run(2);
  golfer->HitBall();  // the second stroke pushes the ball from where it lies
  Run(1);
  const Vec3 offset = ball->transform().position() - golf->golfCam->transform().position();
  EXPECT_NEAR(offset.z, golf->camOffset.z, 1e-3f);
  EXPECT_NEAR(offset.y, golf->camOffset.y, 1e-3f);
  EXPECT_GT(ball->transform().position().z, 3);
  EXPECT_EQ(golf->strokes, 2);
}

TEST_F(GolfTest, StrokeStrengthStaysWithinItsLimits) {
  // The steps build on each other, so their order matters: 1 is held at 1, then 0.5, then 0 is
  // held at 0.2, then 0.1 is held at 0.2, and 0.2 + 0.3 gives 0.5.
  struct Case {
    float step, strength;
  } steps[] = {{0.1f, 1}, {-0.5f, 0.5f}, {-0.5f, 0.2f}, {-0.1f, 0.2f}, {0.3f, 0.5f}};
  for (const Case& c : steps) {
    golfer->ChangeStrength(c.step);
    EXPECT_FLOAT_EQ(golfer->strength, c.strength) << c.step;
  }
  // The impulse scales with it; content cannot push it past the limits either.
  golfer->strength = 5;
  golfer->HitBall();
  // Velocity is read before any frame runs, so drag and friction have not touched it. An impulse
  // changes speed by impulse / mass, and a strength of 5 must count as 1.
  EXPECT_NEAR(glm::length(body->velocity), golfer->force / body->mass, 1e-3f);
}

TEST_F(GolfTest, TheBallDropsIntoTheHoleOnlyWhenSlowOverIt) {
  // Set by hand in place of a stroke, so `strokes` is still 0 at the end and shows that the last
  // `HitBall` counted nothing.
  golf->followBall = true;
  ball->transform().SetPosition({0.1f, 0.07f, 16.1f});
  body->velocity = {0, 0, 6};  // too fast: it runs over
  Run(kPropsFrame);
  EXPECT_FALSE(golf->holed);
  // As far from the hole as before, about 0.14 m, so only the speed decides: 1 m/s here against 6
  // above.
  ball->transform().SetPosition({0.1f, 0.07f, 15.9f});
  body->velocity = {0, 0, 1};
  Run(kPropsFrame);
  EXPECT_TRUE(golf->holed);
  Run(1);
  EXPECT_NEAR(ball->transform().position().z, 16, 1e-3f);  // it stays there
  golfer->HitBall();
  EXPECT_EQ(golf->strokes, 0);  // the round is over
}

TEST_F(GolfTest, AVisitAfterTheBallIsInStartsANewRoundAtTheTee) {
  // Turns the aim away first; without this the later check that it faces the hole would pass with
  // no reset at all.
  golfer->Aim(30);
  golf->followBall = true;
  ball->transform().SetPosition({0, 0.07f, 16});
  body->velocity = Vec3(0);
  golf->CountStroke();
  Run(kPropsFrame);
  ASSERT_TRUE(golf->holed);
  EXPECT_FALSE(strokeBtn->activeSelf());  // nothing left to strike

  // No frame runs between these calls and the checks, so the new round has to be set up by the
  // activation itself.
  golf->object().SetActive(false);  // the player leaves and comes back
  golf->object().SetActive(true);
  EXPECT_FALSE(golf->holed);
  EXPECT_FALSE(golf->followBall);
  EXPECT_EQ(golf->strokes, 0);
  EXPECT_TRUE(strokeBtn->activeSelf());
  EXPECT_FALSE(body->isKinematic);
  EXPECT_NEAR(glm::distance(ball->transform().position(), Vec3(0, 0.07f, 0)), 0, 1e-4f);
  EXPECT_NEAR(golfer->aimPs->transform().forward().x, 0, 1e-4f);  // the aim faces the hole again
  golfer->HitBall();
  EXPECT_EQ(golf->strokes, 1);
}

TEST_F(GolfTest, ATapOfAnArrowKeyTurnsTheAimAndTheCameraTurnsWithIt) {
  Run(3);  // settled at the tee view
  engine::Input::SetKey(engine::Key::Right, true);
  Run(kPropsFrame);
  engine::Input::SetKey(engine::Key::Right, false);
  const Vec3 aim = golfer->aimPs->transform().forward();
  // Heading about the vertical axis: `atan2(x, z)` is 0 along +z and grows towards +x, so 5
  // degrees is x = 0.087, z = 0.996.
  const float turned = glm::degrees(std::atan2(aim.x, aim.z));
  EXPECT_NEAR(turned, 5, 0.1f);  // a tap is a whole step
  Run(3);
  const Vec3 look = golf->golfCam->transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(look.x, look.z)), turned, 0.5f);
  // Comparing the line from camera to ball as well shows that the camera has moved round behind
  // the ball, not just turned on the spot.
  const Vec3 behind = ball->transform().position() - golf->golfCam->transform().position();
  EXPECT_NEAR(glm::degrees(std::atan2(behind.x, behind.z)), turned, 0.5f);
}

TEST_F(GolfTest, AfterAWideShotTheAimAndTheViewTurnToTheHole) {
  Run(3);
  body->drag = 0.6f, body->angularDrag = 2;  // as the green's ball
  golfer->Aim(60);  // far off to the right
  // 1 - 0.7 leaves a strength of 0.3, still above the lower limit of 0.2.
  golfer->ChangeStrength(-0.7f);
  golfer->HitBall();
  for (int second = 0; second < 30 && glm::length(body->velocity) >= 0.1f; ++second) Run(1);  // it rolls out
  ASSERT_LT(glm::length(body->velocity), 0.1f);
  Run(3 * kPropsFrame);
  // Measured from where the ball came to rest, as the direction from the tee no longer applies.
  const Vec3 toHole = golf->targetHole->transform().position() - ball->transform().position();
  const Vec3 aim = golfer->aimPs->transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(aim.x, aim.z)), glm::degrees(std::atan2(toHole.x, toHole.z)), 0.5f);
  const Vec3 look = golf->golfCam->transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(look.x, look.z)), glm::degrees(std::atan2(toHole.x, toHole.z)), 2);
}

TEST_F(GolfTest, TheAimDotsReachAsFarAsTheStrokeIsStrong) {
  const float full = golfer->aimPs->startSpeed.max;
  golfer->ChangeStrength(-0.5f);
  EXPECT_NEAR(golfer->aimPs->startSpeed.max, full * 0.5f, 1e-4f);
  // 0.5 - 1 would be negative; the strength is held at `minStrength`, and the dots keep that share
  // of their full speed.
  golfer->ChangeStrength(-1);
  EXPECT_NEAR(golfer->aimPs->startSpeed.max, full * golfer->minStrength, 1e-4f);
}

TEST_F(PropsTest, FerrisSeatsHangLevelThroughAWholeTurn) {
  SceneObject* wheel = Make("Wheel", nullptr, {0, 12, 0});
  auto* ferris = wheel->AddComponent<FerrisWheel>();
  for (int k = 0; k < 8; ++k) {
    // Eight seats 45 degrees apart (0.785398 rad) on a circle of radius 10, starting at the top.
    const float a = static_cast<float>(k) * 0.785398f;
    ferris->seats.push_back(Make("Seat", wheel, {0, 10 * std::cos(a), 10 * std::sin(a)}));
  }
  for (int deg = 0; deg <= 360; deg += 15) {
    wheel->transform().SetEulerAngles({static_cast<float>(deg), 0, 0});
    Run(kPropsFrame);
    for (const auto& seat : ferris->seats) {
      const engine::Quat q = seat->transform().rotation();
      // A quaternion and its negative are the same rotation, so w may be 1 or -1 for a level seat.
      EXPECT_NEAR(std::abs(q.w), 1, 1e-5f) << deg;
    }
  }
  // The seats still go round with the wheel.
  EXPECT_NEAR(ferris->seats[2]->transform().position().y, 12, 1e-3f);
}

TEST_F(PropsTest, TheSelfieTakerHoldsThePhoneOutAndLooksIntoIt) {
  SceneObject* taker = Make("Taker");
  auto* selfie = taker->AddComponent<Selfie>();
  selfie->head = Make("Head", taker, {0, 1.7f, 0});
  selfie->rightArm = Make("Arm", taker, {0.2f, 1.4f, 0});
  // Hand and phone lie straight ahead of arm and head at equal height, so both expected directions
  // are exactly +z.
  selfie->handTarget = Make("Hand", nullptr, {0.2f, 1.4f, 5});
  selfie->headTargetCam = Make("Phone", nullptr, {0, 1.7f, 5});
  Run(kPropsFrame);
  const auto& head = selfie->head->transform();
  EXPECT_NEAR(head.forward().z, 1, 1e-4f) << "looking into the phone";
  // The arm's length lies along its up axis: turned a quarter about its
  // side, it points at the hand's place and keeps its side level.
  const auto& arm = selfie->rightArm->transform();
  EXPECT_NEAR(std::abs(arm.up().z), 1, 1e-4f);
  EXPECT_NEAR(arm.right().x, 1, 1e-4f);
}

TEST_F(PropsTest, ScareFiguresRoamTheirBoxAtTheirHeight) {
  SceneObject* spooky = Make("Spooky");
  auto* fx = Make("FxManager")->AddComponent<FxManager>();
  fx->spookyStuff = spooky;
  SceneObject* figure = Make("Ghoul", nullptr, {0, 0.3f, 0});
  auto* scare = figure->AddComponent<JumpScare>();
  // Order is lowest x, highest x, lowest z, highest z. The figure starts outside this box and
  // below its roaming height, so a `Reset` that did not move it would fail.
  scare->boundXZ = {-10, 10, 40, 60};
  Run(kPropsFrame);
  EXPECT_EQ(figure->transform().parent(), &spooky->transform());
  for (int k = 0; k < 50; ++k) {
    scare->Reset();
    const Vec3 p = figure->transform().position();
    ASSERT_EQ(p.y, 4);  // whatever the ground below
    ASSERT_TRUE(p.x >= -10 && p.x <= 10 && p.z >= 40 && p.z <= 60) << p.x << " " << p.z;
  }
}

}  // namespace
}  // namespace game::test
