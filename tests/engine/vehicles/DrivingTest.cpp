// A car on flat ground: it accelerates, shifts, brakes, reverses, turns, and
// pulls toward a flat tyre.
#include <cmath>

#include "VehicleFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine::test {

using DrivingTest = VehicleTest;

TEST_F(DrivingTest, SettlesOnItsWheels) {
  VehicleController* car = Car();
  Seconds(2);
  EXPECT_EQ(car->GroundedWheelCount(), 4);
  // Uprightness is close to 1 for a level car and close to -1 for one on its roof, so this allows
  // hardly any tilt.
  EXPECT_GT(Uprightness(*car), 0.999f);
  EXPECT_LT(car->Speed(), 0.05f);
  // On the springs, not on the body box: the body's bottom stays off the road.
  EXPECT_GT(car->transform().position().y - 0.3f, 0.15f);
}

TEST_F(DrivingTest, FullThrottleAcceleratesStraightAndShiftsUp) {
  VehicleController* car = Car();
  // The car first settles on its springs, so the measured run starts from rest on the ground.
  Seconds(1);
  car->SetAccelerate(1);
  Seconds(6);
  EXPECT_GT(car->ForwardSpeed(), 15);
  EXPECT_GT(car->transform().position().z, 30);
  // With no steering given, a sideways drift of more than 0.3 over the whole run means that the
  // left and right wheels push unevenly.
  EXPECT_NEAR(car->transform().position().x, 0, 0.3f);
  EXPECT_GT(car->Engine()->gear, 1);
  EXPECT_GT(car->Engine()->rpm, car->Engine()->idleRpm);
}

TEST_F(DrivingTest, BrakesStopTheCarWhereRollingDoesNot) {
  // Both cars get the same throttle for the same time in lanes 10 apart, so the brake is the one
  // difference between them.
  VehicleController* braked = Car(Vec3(-5, 0.9f, 0));
  VehicleController* rolling = Car(Vec3(5, 0.9f, 0));
  Seconds(1);
  for (VehicleController* car : {braked, rolling}) car->SetAccelerate(1);
  Seconds(4);
  float startSpeed = braked->ForwardSpeed();
  // Everything after this is measured against the starting speed, so the test stops here if the
  // car never got going.
  ASSERT_GT(startSpeed, 10);
  for (VehicleController* car : {braked, rolling}) car->SetAccelerate(0);
  braked->SetBrake(1);
  // The loop below steps until the speed falls to 0.3, not to zero, because a brake still held at
  // a standstill puts the car into reverse. The 5 second cap ends it if the brakes never bite.
  float from = braked->transform().position().z, time = 0;
  while (braked->ForwardSpeed() > 0.3f && time < 5) Seconds(kStep), time += kStep;
  EXPECT_LT(time, 3);
  // At about 0.8 g: v² / (2 · 0.8 g), and no skid that runs on for metres.
  float distance = braked->transform().position().z - from;
  // The limit is worked out with 0.5 g, which leaves slack over the braking expected: from 10 m/s
  // it allows 100 / 9.81, about 10.2 m.
  EXPECT_LT(distance, startSpeed * startSpeed / (2 * 0.5f * 9.81f));
  EXPECT_GT(rolling->ForwardSpeed(), startSpeed * 0.5f);
  EXPECT_NEAR(braked->transform().position().x, -5, 0.3f);
}

TEST_F(DrivingTest, BrakeAtAStandstillReverses) {
  VehicleController* car = Car();
  Seconds(1);
  // The brake pedal doubles as the reverse throttle once the car stands still, and gear -1 is
  // reverse.
  car->SetBrake(1);
  Seconds(3);
  EXPECT_EQ(car->Engine()->gear, -1);
  EXPECT_LT(car->ForwardSpeed(), -2);
  EXPECT_LT(car->transform().position().z, -2);
  // Releasing the brake and pressing the throttle must bring back a forward gear without any call
  // to shift. The 3 seconds cover both stopping the backward roll and pulling away.
  car->SetBrake(0);
  car->SetAccelerate(1);
  Seconds(3);
  EXPECT_GE(car->Engine()->gear, 1);
  EXPECT_GT(car->ForwardSpeed(), 1);
}

TEST_F(DrivingTest, SteeringTurnsTowardItsSide) {
  for (float steer : {-1.0f, 1.0f}) {
    // The two passes use lanes at x -30 and 30, and each car is destroyed at the end of its pass,
    // so they cannot meet.
    VehicleController* car = Car(Vec3(steer * 30, 0.9f, 0));
    Seconds(1);
    car->SetAccelerate(0.6f);
    car->SetSteer(steer);
    Seconds(3);
    Vec3 forward = car->transform().forward();
    // Positive steer turns right (+x), negative left.
    EXPECT_GT(forward.x * steer, 0.5f) << "steer " << steer;
    EXPECT_GT(Uprightness(*car), 0.95f);
    world.DestroyImmediate(&car->object());
  }
}

// Wheel 0 is on the left and wheel 1 on the right. A car with no flat tyre runs first, to show
// that the drift comes from the tyre.
TEST_F(DrivingTest, AFlatTyrePullsToItsSide) {
  struct Case {
    int flatWheel;     // -1: none
    float expectSide;  // sign of the drift sideways
  };
  for (Case c : {Case{-1, 0}, Case{0, -1}, Case{1, 1}}) {
    // The wheel index also picks the lane: -1, 0 and 1 start at x -20, 0 and 20. The same product
    // is subtracted below to get the drift from the start.
    VehicleController* car = Car(Vec3(c.flatWheel * 20.0f, 0.9f, 0));
    Seconds(1);
    if (c.flatWheel >= 0) car->wheels[static_cast<size_t>(c.flatWheel)]->Deflate();
    car->SetAccelerate(0.7f);
    Seconds(5);
    float side = car->transform().position().x - c.flatWheel * 20.0f;
    // Multiplying by the expected sign lets one check serve both sides: a drift of -1.5 with an
    // expected side of -1 gives 1.5, which passes.
    if (c.expectSide == 0)
      EXPECT_NEAR(side, 0, 0.3f);
    else
      EXPECT_GT(side * c.expectSide, 1) << "flat wheel " << c.flatWheel;
    world.DestroyImmediate(&car->object());
  }
}

TEST_F(DrivingTest, ManualShiftsStayWithinTheGearbox) {
  VehicleController* car = Car();
  VehicleEngine& engine = *car->Engine();
  // With automatic shifting left on, the gearbox could change gear itself and upset the counts.
  engine.automatic = false;
  for (int i = 0; i < 10; ++i) car->Upshift();
  EXPECT_EQ(engine.gear, engine.GearCount());
  // Shifting down stops at first gear, so repeated presses never reach reverse.
  for (int i = 0; i < 10; ++i) car->Downshift();
  EXPECT_EQ(engine.gear, 1);
  // A held shift input shifts once per press, not once per step.
  car->upshiftHeld = 1;
  // A whole second of holding moves the gear from 1 to 2 and no further. The input has to return
  // to 0 for a moment before the next press counts.
  Seconds(1);
  EXPECT_EQ(engine.gear, 2);
  car->upshiftHeld = 0;
  Seconds(0.1f);
  car->upshiftHeld = 1;
  Seconds(0.1f);
  EXPECT_EQ(engine.gear, 3);
}

TEST_F(DrivingTest, TorqueCurveInterpolatesAndHoldsItsEnds) {
  VehicleController* car = Car();
  VehicleEngine& engine = *car->Engine();
  // Points are pairs of revs and torque. 2000 is halfway from 1000 to 3000, so the result is
  // halfway from 100 to 300. Below the first point and above the last, the end values hold.
  engine.torqueCurve = {{1000, 100}, {3000, 300}};
  EXPECT_FLOAT_EQ(engine.TorqueAt(500), 100);
  EXPECT_FLOAT_EQ(engine.TorqueAt(2000), 200);
  EXPECT_FLOAT_EQ(engine.TorqueAt(9000), 300);
}

TEST_F(DrivingTest, WheelsSpinAndSteerTheirVisuals) {
  VehicleController* car = Car();
  Seconds(1);
  car->SetAccelerate(1);
  car->SetSteer(1);
  Seconds(1);
  Wheel& front = *car->wheels[0];
  Transform& tyre = front.visual->transform();
  EXPECT_GT(front.spinSpeed, 1);
  EXPECT_GT(front.steerAngle, 5);
  // The tyre is turned about the car's up by the steering and rolled about its axle.
  EXPECT_GT(math::Angle(tyre.localRotation(), Quat(1, 0, 0, 0)), 5);
  EXPECT_GT(tyre.localPosition().y, 0);  // lifted by the compressed spring
}

TEST_F(DrivingTest, HardHitsSoundOnTheCrashSourceAndSoftOnesDoNot) {
  Log::SetStderr(false);  // the audio system says it plays into the null output
  AudioSystem audio{world};
  Log::SetStderr(true);
  // The cast relies on the audio system running on the null backend, whose list of played sounds
  // is read at the end.
  auto& output = static_cast<NullAudioBackend&>(audio.backend());
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = 1000;
  // 500 samples at 1000 per second make half a second of silence, long enough for a check after
  // each step to catch the source while it plays.
  clip->samples.assign(500, 0.0f);
  for (auto [speed, sounds] : {std::pair(2.0f, false), std::pair(12.0f, true)}) {
    VehicleController* car = Car(Vec3(speed * 10, 0.9f, 0));
    auto* source = car->object().AddComponent<AudioSource>();
    // Playing on its own at the start would be taken for a crash sound.
    source->playOnAwake = false;
    car->crashSource = source;
    car->crashClips = {clip};
    auto* wall = world.CreateObject("Wall")->AddComponent<BoxCollider>();
    wall->size = Vec3(6, 3, 1);
    wall->transform().SetPosition(Vec3(speed * 10, 1.5f, 8));
    Seconds(1);
    // The speed is set directly on the body after the car has settled, so the run does not depend
    // on the engine.
    car->rigidBody->velocity = Vec3(0, 0, speed);
    bool heard = false;
    for (int i = 0; i < 150 && !heard; ++i) Seconds(kStep), heard = source->isPlaying();
    EXPECT_EQ(heard, sounds) << "into a wall at " << speed;
  }
  // 12 m/s is seven tenths of the way from the crash speed to the loud one:
  // a floor of 0.3 and the rest in proportion.
  ASSERT_EQ(output.played().size(), 1u);
  // The expected gain is 0.3 + 0.49 = 0.79, and the tolerance of 0.1 leaves room for the speed to
  // differ a little at the moment of impact.
  EXPECT_NEAR(output.played().back().gain, 0.3f + 0.7f * 0.7f, 0.1f);
}

TEST_F(DrivingTest, EnginePitchFollowsTheRevsAndItsVolumeTheLoad) {
  VehicleController* car = Car();
  SceneObject* sound = world.CreateObject("EngineSound");
  sound->transform().SetParent(&car->transform(), false);
  VehicleEngine& engine = *car->Engine();
  engine.engineSound = sound->AddComponent<AudioSource>();
  Seconds(1);
  // At idle the pitch sits at its lower end and the volume at its idle level, which gives the
  // baseline for the checks under throttle.
  EXPECT_NEAR(engine.engineSound->pitch, engine.minPitch, 0.05f);
  EXPECT_NEAR(engine.engineSound->volume, engine.idleVolume, 0.02f) << "idling";
  car->SetAccelerate(1);
  Seconds(1.5f);
  EXPECT_GT(engine.RevFraction(), 0.3f);
  EXPECT_NEAR(engine.engineSound->pitch, math::Lerp(engine.minPitch, engine.maxPitch, engine.RevFraction()), 1e-4f);
  // The interpolation check would also pass with a very narrow pitch range, so this one demands a
  // rise that is plainly there.
  EXPECT_GT(engine.engineSound->pitch, engine.minPitch + 0.3f);
  float pulling = engine.engineSound->volume;
  EXPECT_GT(pulling, 0.8f * engine.fullVolume) << "full throttle is loud before the revs are high";
  car->SetAccelerate(0);
  // A tenth of a second is too short for the revs to fall far, so the drop in volume has to come
  // from the load.
  Seconds(0.1f);
  EXPECT_LT(engine.engineSound->volume, pulling - 0.3f) << "off the throttle at the same revs";
}

}  // namespace engine::test
