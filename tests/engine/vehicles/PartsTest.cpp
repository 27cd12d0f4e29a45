// The parts around the wheels: hover engine, boost, flip control, balance,
// the traffic driver, the touch input and the package-wide values.
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "VehicleFixture.h"
#include "engine/vehicles/FlipControl.h"
#include "engine/vehicles/FollowAI.h"
#include "engine/vehicles/TouchInput.h"
#include "engine/vehicles/VehicleBalance.h"

namespace engine::test {

using PartsTest = VehicleTest;

TEST_F(PartsTest, HoverCarHoldsItsHeightWithinTheLimits) {
  struct Case {
    float asked, held;
  };
  // Limits 1..5: asking outside them holds the nearest limit.
  for (Case c : {Case{2, 2}, Case{4.5f, 4.5f}, Case{8, 5}, Case{0.2f, 1}}) {
    // The height asked for also sets the lane, x = asked * 10, and the limits are written after
    // the car exists. They must therefore be applied while it hovers, not just when it is built.
    VehicleController* car = HoverCar(c.asked, Vec3(c.asked * 10, 3, 0));
    HoverEngine& hover = *car->Hover();
    hover.minHoverHeight = 1;
    hover.maxHoverHeight = 5;
    Seconds(5);
    ASSERT_EQ(hover.HoverWheelCount(), 4);
    for (const Ref<HoverWheel>& w : hover.hoverWheels) EXPECT_NEAR(Height(*w), c.held, 0.05f) << "asked " << c.asked;
    // Hover wheels count as grounded while they hold their height, though nothing touches the
    // ground.
    EXPECT_EQ(car->GroundedWheelCount(), 4);
    world.DestroyImmediate(&car->object());
  }
}

TEST_F(PartsTest, HoverSliderMovesTheCarToTheNewHeight) {
  VehicleController* car = HoverCar(1.5f);
  Seconds(3);
  // A resting body is no longer moved by the simulation, so the change of height below has to wake
  // it.
  EXPECT_TRUE(car->rigidBody->IsSleeping()) << "settled at its height, a parked hover car rests";
  // Written straight into the fields, as a slider would do, with no call that wakes the car. If
  // the change went unnoticed, it would stay asleep at 1.5.
  for (const Ref<HoverWheel>& w : car->Hover()->hoverWheels) w->hoverDistance = 3;
  Seconds(4);
  for (const Ref<HoverWheel>& w : car->Hover()->hoverWheels) EXPECT_NEAR(Height(*w), 3, 0.05f);
  car->SetAccelerate(1);
  Seconds(3);
  EXPECT_GT(car->ForwardSpeed(), 10);
  // The tolerance is wider than at rest, 0.3 instead of 0.05, because the car pitches while it
  // accelerates.
  EXPECT_NEAR(Height(*car->Hover()->hoverWheels[0]), 3, 0.3f);
}

TEST_F(PartsTest, BoostBurnsItsReserveUnlessUnlimited) {
  struct Case {
    bool canBoost, unlimited;
    float reserve;
    bool boosts;
    float reserveAfter;
  };
  const Case cases[] = {
      {true, false, 1, true, 0.75f},   // one second at 0.25 per second
      {true, true, 1, true, 1},        // not consumed
      {true, true, 0, true, 0},        // the cheat boosts even from empty
      {true, false, 0, false, 0},      // empty: no boost
      {false, false, 1, false, 1},     // a car without boost
  };
  int i = 0;
  for (const Case& c : cases) {
    // The lanes are 10 apart and the cars stay in the world. The increment happens here, so the
    // case numbers in the messages below start at 1.
    VehicleController* car = Car(Vec3(static_cast<float>(i++) * 10, 0.9f, 0));
    VehicleEngine& engine = *car->Engine();
    engine.canBoost = c.canBoost;
    engine.unlimitedBoost = c.unlimited;
    engine.boostReserve = c.reserve;
    car->boost = true;
    Seconds(1);
    // The engine's flag and the motor's answer must agree with the same expectation, so neither
    // can claim a boost that the other refuses.
    EXPECT_EQ(engine.boosting, c.boosts) << "case " << i;
    EXPECT_EQ(car->motor->IsBoosting(), c.boosts) << "case " << i;
    EXPECT_NEAR(engine.boostReserve, c.reserveAfter, 0.02f) << "case " << i;
    // The push shows: a boosting car moves off without the throttle.
    EXPECT_EQ(car->ForwardSpeed() > 2, c.boosts) << "case " << i;
  }
}

TEST_F(PartsTest, FlipControlRightsACarOnItsRoof) {
  // Starts upside down, just above the ground, and turned 30 degrees, so that the heading can be
  // checked after the car is righted.
  VehicleController* car = Car(Vec3(0, 0.8f, 0), math::Euler(0, 30, 180));
  auto* flip = car->object().AddComponent<FlipControl>();
  // Half a second is not enough for the control to act, which shows that the car really lay on its
  // roof first.
  Seconds(0.5f);
  EXPECT_LT(Uprightness(*car), -0.9f);
  Seconds(4);
  EXPECT_GT(Uprightness(*car), 0.99f);
  EXPECT_EQ(car->GroundedWheelCount(), 4);
  // DeltaAngle takes the shortest way round, so a heading that reads as a full turn more or less
  // still compares correctly.
  EXPECT_NEAR(math::DeltaAngle(car->transform().eulerAngles().y, 30), 0, 2);  // heading kept
  // The timer must be back at zero once the car is upright, so that a later flip starts counting
  // afresh.
  EXPECT_EQ(flip->upsideDownTime, 0);
}

TEST_F(PartsTest, SwitchedOffFlipControlLeavesTheCarOnItsRoof) {
  VehicleController* car = Car(Vec3(0, 0.8f, 0), math::Euler(0, 0, 180));
  // The same roof landing with the control disabled: the car stays down, so the recovery in the
  // test above is the control's work and not the physics'.
  car->object().AddComponent<FlipControl>()->SetEnabled(false);
  Seconds(4);
  EXPECT_LT(Uprightness(*car), -0.9f);
}

TEST_F(PartsTest, RotationCorrectionSwitchesOffAndBackToTheAuthoredValue) {
  VehicleController* car = Car();
  auto* flip = car->object().AddComponent<FlipControl>();
  flip->rotationCorrection = Vec3(2, 0.5f, 3);
  // Switched off before the first frame: the authored value is still what comes back.
  flip->SetRotationCorrectionEnabled(false);
  EXPECT_EQ(flip->rotationCorrection, Vec3(0));
  // Frames that run while the correction is off must not store the zero vector as the authored
  // value, or switching it on again would bring back nothing.
  Seconds(0.1f);
  EXPECT_EQ(flip->rotationCorrection, Vec3(0));
  flip->SetRotationCorrectionEnabled(true);
  EXPECT_EQ(flip->rotationCorrection, Vec3(2, 0.5f, 3));
  EXPECT_EQ(flip->rotationCorrectionStore, Vec3(2, 0.5f, 3));
}

TEST_F(PartsTest, RotationCorrectionLevelsTheCarInTheAirAndItsAbsenceLetsTiltFlipIt) {
  // Rolls one car in the air for 100 steps and returns the lowest uprightness seen, so a car that
  // goes over and comes round again is still caught.
  auto rollInAir = [&](bool correction) {
    VehicleController* car = Car(Vec3(correction ? 10.0f : -10.0f, 60, 0));
    auto* flip = car->object().AddComponent<FlipControl>();
    // Without gravity the car stays clear of the ground, and its roll depends on the input and the
    // correction alone.
    car->rigidBody->useGravity = false;
    Seconds(0.1f);
    flip->SetRotationCorrectionEnabled(correction);
    car->SetRoll(1);
    float lowest = 1;
    for (int i = 0; i < 100; ++i) Seconds(kStep), lowest = std::min(lowest, Uprightness(*car));
    return lowest;
  };
  // Held against full roll input it leans but never goes over; without, it rolls onto its roof.
  EXPECT_GT(rollInAir(true), 0.3f);
  EXPECT_LT(rollInAir(false), -0.5f);
}

TEST_F(PartsTest, BalanceKeepsATwoWheelerUpAndLeansIntoTurns) {
  VehicleController* held = Bike(Vec3(-5, 0.75f, 0));
  VehicleController* free = Bike(Vec3(5, 0.75f, 0));
  // The balance component goes on one bike. Both get the same tilt of 3 degrees, so the other
  // shows what happens without it.
  auto* balance = held->object().AddComponent<VehicleBalance>();
  free->transform().SetRotation(math::Euler(0, 0, 3));  // a nudge to fall by
  held->transform().SetRotation(math::Euler(0, 0, 3));
  held->SetAccelerate(0.5f);
  Seconds(4);
  EXPECT_GT(Uprightness(*held), 0.98f);
  EXPECT_LT(Uprightness(*free), 0.8f);
  held->SetSteer(1);
  Seconds(1);
  EXPECT_GT(balance->leanAngle, 5);
  // The sum projects the bike's up onto its own right-hand side, (forward.z, 0, -forward.x). By
  // then the bike has turned, so up.x alone would not tell the lean. Heading along +z with up at
  // (0.1, 0.99, 0) gives 0.1, a lean to the right.
  EXPECT_GT(held->transform().up().x * held->transform().forward().z - held->transform().up().z * held->transform().forward().x, 0.05f)
      << "leans right, into a right turn";
}

TEST_F(PartsTest, FollowAIDrivesToItsTargetAndStops) {
  VehicleController* car = Car();
  auto* ai = car->object().AddComponent<FollowAI>();
  ai->SetTargetPoint(Vec3(25, 0, 40));
  ai->speedLimit = 8;
  float fastest = 0;
  for (int i = 0; i < 600; ++i) {
    Seconds(kStep);
    fastest = std::max(fastest, car->ForwardSpeed());
  }
  EXPECT_TRUE(ai->arrived);
  // Multiplying by (1, 0, 1) drops the height, so the distance is measured on the ground.
  EXPECT_LT(glm::distance(car->transform().position() * Vec3(1, 0, 1), Vec3(25, 0, 40)), 6);
  EXPECT_LT(car->Speed(), 0.5f);
  // The limit of 8 is a target that the driver may overshoot for a moment, so speeds up to 10.5
  // are accepted.
  EXPECT_LT(fastest, 8 + 2.5f);
}

// It brakes short of a wall; held up there, it reverses out with its wheels
// turned and tries again, and never runs into the wall.
TEST_F(PartsTest, FollowAIBrakesForSomethingAheadAndBacksOutWhenHeldUp) {
  VehicleController* car = Car();
  auto* ai = car->object().AddComponent<FollowAI>();
  ai->SetTargetPoint(Vec3(0, 0, 200));
  auto* wall = world.CreateObject("Wall")->AddComponent<BoxCollider>();
  wall->size = Vec3(10, 3, 1);
  wall->transform().SetPosition(Vec3(0, 1.5f, 30));
  float nearest = 0, stoppedAt = 0;
  // Stops at the first step where the car is held up by the wall, or after 8 seconds. Speed alone
  // would end the loop at once, as the car starts at rest.
  for (int i = 0; i < static_cast<int>(8 / kStep) && !(ai->obstacleAhead && car->Speed() < 0.5f); ++i) world.Frame(kStep);
  ASSERT_TRUE(ai->obstacleAhead);
  stoppedAt = car->transform().position().z;
  bool backedOut = false;
  for (int i = 0; i < static_cast<int>(12 / kStep); ++i) {
    world.Frame(kStep);
    float z = car->transform().position().z;
    nearest = std::max(nearest, z);
    // Both must be true in the same step: half a metre behind where it stopped, and the driver
    // counting time in reverse. A car that merely rolled back would not pass.
    backedOut |= z < stoppedAt - 0.5f && ai->backingTime > 0;
  }
  EXPECT_TRUE(backedOut);
  // The wall's near face is at z 29.5, so the car's position has to stay at least 2 m short of it.
  EXPECT_LT(nearest, 30 - 2.5f);
  // Switched off, it lets go of the pedals for the next driver.
  ai->SetEnabled(false);
  // No frame runs after the switch, so the pedals and the wheel must be released by the disabling
  // itself.
  EXPECT_EQ(car->accelInput(), 0);
  EXPECT_EQ(car->brakeInput(), 0);
  EXPECT_EQ(car->steerInput(), 0);
}

// What stands ahead off the car's middle, a post by a front corner, stops it as a wall does.
TEST_F(PartsTest, FollowAIBrakesForAPostInFrontOfACornerOfTheCar) {
  VehicleController* car = Car();
  auto* ai = car->object().AddComponent<FollowAI>();
  ai->SetTargetPoint(Vec3(0, 0, 200));
  auto* post = world.CreateObject("Post")->AddComponent<BoxCollider>();
  post->size = Vec3(0.3f, 3, 0.3f);
  // The post spans x 0.5 to 0.8, so a single look straight ahead from the car's middle at x 0
  // would miss it.
  post->transform().SetPosition(Vec3(0.65f, 1.5f, 30));
  bool sawIt = false;
  float farthest = 0;
  for (int i = 0; i < static_cast<int>(10 / kStep); ++i) {
    world.Frame(kStep);
    sawIt |= ai->obstacleAhead;
    farthest = std::max(farthest, car->transform().position().z);
  }
  EXPECT_TRUE(sawIt);
  EXPECT_LT(farthest, 30 - 2.5f);
}

TEST_F(PartsTest, InputsAreClampedToTheirRanges) {
  VehicleController* car = Car();
  auto* touch = world.CreateObject("Touch")->AddComponent<TouchInput>();
  struct Case {
    float given, pedal, wheel;
  };
  // Pedals take 0..1 and steering -1..1, so -3 becomes 0 on a pedal but -1 on the wheel. The car
  // and the touch input must both clamp, as either can be set directly.
  for (Case c : {Case{2, 1, 1}, Case{-3, 0, -1}, Case{0.4f, 0.4f, 0.4f}}) {
    car->SetAccelerate(c.given);
    car->SetBrake(c.given);
    car->SetEBrake(c.given);
    car->SetSteer(c.given);
    touch->SetAccelerate(c.given);
    touch->SetBrake(c.given);
    touch->SetEBrake(c.given);
    touch->SetSteer(c.given);
    for (float pedal : {car->accelInput(), car->brakeInput(), car->ebrakeInput(), touch->accelerate, touch->brake,
                        touch->ebrake})
      EXPECT_FLOAT_EQ(pedal, c.pedal) << c.given;
    EXPECT_FLOAT_EQ(car->steerInput(), c.wheel);
    EXPECT_FLOAT_EQ(touch->steer, c.wheel);
  }
  EXPECT_EQ(TouchInput::Current(), touch);
  // Deactivating the object must withdraw it as the current input at once, with no frame in
  // between.
  touch->object().SetActive(false);
  EXPECT_EQ(TouchInput::Current(), nullptr);
}

// A world ends without lifecycle calls; the next world's cars must not find
// the pedals of the last one.
TEST(TouchInputTest, AnEndedWorldLeavesNoCurrentPedals) {
  {
    World ended;
    ended.CreateObject("Touch")->AddComponent<TouchInput>();
    // Without this check the last one would also pass for a component that never registered
    // itself.
    ASSERT_NE(TouchInput::Current(), nullptr);
  }
  World next;
  EXPECT_EQ(TouchInput::Current(), nullptr);
}

// The car is turned 90 degrees and faces +x. The frame's axes are swapped against the usual ones,
// so code that needs the heading must take it from up, not from forward.
TEST_F(PartsTest, GroundFrameUpIsTheHeadingAndForwardTheGroundNormal) {
  VehicleController* car = Car(Vec3(0, 0.9f, 0), math::Euler(0, 90, 0));
  Seconds(1);
  Quat frame = car->GroundFrame();
  EXPECT_NEAR(glm::distance(frame * math::kUp, Vec3(1, 0, 0)), 0, 0.01f);
  EXPECT_NEAR(glm::distance(frame * math::kForward, Vec3(0, 1, 0)), 0, 0.01f);
}

TEST_F(PartsTest, WorldUpOpposesGravityAndStepFactorFollowsTheFirstStep) {
  struct Case {
    Vec3 gravity, up;
  };
  // Gravity of (4, 0, 0) gives (-1, 0, 0): reversed and brought to length 1. With zero gravity
  // there is no direction to reverse, so +y stands in.
  for (Case c : {Case{{0, -9.81f, 0}, {0, 1, 0}}, Case{{0, 0, 0}, {0, 1, 0}}, Case{{4, 0, 0}, {-1, 0, 0}}}) {
    physics.SetGravity(c.gravity);
    EXPECT_NEAR(glm::distance(VehiclePhysics::WorldUp(), c.up), 0, 1e-5f);
  }
  Car();  // a vehicle remembers the step length it was made at
  EXPECT_FLOAT_EQ(VehiclePhysics::StepFactor(), 2);
  Time::SetFixedDeltaTime(0.005f);  // slow motion
  // The factor stays at 2 although the step is now 0.005, so slow motion does not change how
  // vehicles are tuned.
  EXPECT_FLOAT_EQ(VehiclePhysics::StepFactor(), 2);
  // The step length is static and outlives this test's world, so it is set to 0.02 for whatever
  // runs next.
  Time::SetFixedDeltaTime(0.02f);
}

TEST_F(PartsTest, ASwitchedOffVehicleLeavesTheSimulation) {
  VehicleController* car = Car();
  Seconds(1);
  ASSERT_NE(car->rigidBody->bulletBody(), nullptr);
  car->object().SetActive(false);
  Seconds(0.1f);
  // Deactivating the object removes its body from the physics world rather than putting it to
  // sleep, so other bodies can no longer hit it.
  EXPECT_EQ(car->rigidBody->bulletBody(), nullptr);
  EXPECT_EQ(physics.bullet().getNumCollisionObjects(), 1);  // the ground alone
  // Reactivating must give the car a working body again, which the speed check shows by driving
  // it.
  car->object().SetActive(true);
  car->SetAccelerate(1);
  Seconds(2);
  EXPECT_GT(car->ForwardSpeed(), 3);
}

TEST_F(PartsTest, AParkedCarFallsAsleepAndWakesForTheThrottle) {
  VehicleController* car = Car();
  Seconds(4);
  EXPECT_TRUE(car->rigidBody->IsSleeping());
  Vec3 parked = car->transform().position();
  Seconds(2);
  // The comparison is exact on purpose: a sleeping body is not moved at all, so even a tiny creep
  // counts as a failure.
  EXPECT_EQ(car->transform().position(), parked);
  // The throttle alone has to wake the body, as nothing else touches the car here.
  car->SetAccelerate(1);
  Seconds(1);
  EXPECT_FALSE(car->rigidBody->IsSleeping());
  EXPECT_GT(car->ForwardSpeed(), 1);
}

}  // namespace engine::test
