// The stunt detector (drifts, jumps, flips, scores) and the tyre marks.
#include <cmath>
#include <vector>

#include "VehicleFixture.h"
#include "engine/content/ContentRoot.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/vehicles/StuntDetector.h"
#include "engine/vehicles/TyreMarks.h"

namespace engine::test {

// Puts a detector on a settled car and collects each reported total, so a test can check how often
// points were reported as well as how many. Slides are forced by writing the velocity, which makes
// their angle, speed and length exact; the e-brake test and the jump leave the motion to the
// physics instead. The tests then compare the detector's flags, text and score with the distance
// or turn that was staged.
class StuntTest : public VehicleTest {
 protected:
  StuntTest() {
    car = Car();
    stunts = car->object().AddComponent<StuntDetector>();
    stunts->onScore = [this](float total) { reports.push_back(total); };
    Seconds(1);
  }

  /// Holds the car sliding at `angle` degrees off its heading at `speed` for `seconds`.
  void Slide(float angle, float speed, float seconds) {
    // The direction is fixed once, from the heading at the start. Clearing the spin on each step
    // holds that heading, so the slip angle stays as asked.
    Vec3 motion = math::AngleAxis(angle, math::kUp) * car->transform().forward() * speed;
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) {
      // The vertical speed is left to the simulation, so the car still rests on its springs and
      // its wheels stay in contact.
      car->rigidBody->velocity = Vec3(motion.x, car->rigidBody->velocity.y, motion.z);
      car->rigidBody->angularVelocity = Vec3(0);
      world.Frame(kStep);
    }
  }

  VehicleController* car;
  StuntDetector* stunts;
  std::vector<float> reports;
};

// Drift mode has to begin somewhere between 24 and 36 m. Going on at the same speed but at angle 0
// is what ends the drift: the car does not have to stop.
TEST_F(StuntTest, ALongDriftSetsDriftModeAndScoresWhenItEnds) {
  Slide(30, 12, 2);  // 24 m: drifting, not yet drift mode
  EXPECT_TRUE(stunts->drifting);
  EXPECT_FALSE(stunts->driftMode);
  EXPECT_NE(stunts->stuntText.find(stunts->driftLabel), std::string::npos);
  Slide(30, 12, 1);  // 36 m
  EXPECT_TRUE(stunts->driftMode);
  EXPECT_TRUE(reports.empty());  // a drift scores when it ends
  Slide(0, 12, 1);
  EXPECT_FALSE(stunts->drifting);
  EXPECT_FALSE(stunts->driftMode);
  EXPECT_NEAR(stunts->score, 36 * stunts->driftPointsPerMetre, 20);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0], stunts->score);
  EXPECT_EQ(stunts->stuntText, "");
}

// Here the slide must come from the tyres. The brake is held for just 0.4 s, and the drift has to
// carry on by itself half a second after its release, without tipping the car.
TEST_F(StuntTest, AnEBrakeTurnAtSpeedSlidesTheRearOut) {
  car->SetAccelerate(1);
  Seconds(5);
  ASSERT_GT(car->Speed(), 20);
  car->SetSteer(1);
  car->SetEBrake(1);
  Seconds(0.4f);
  EXPECT_GT(car->wheels[2]->slipAngle, car->wheels[2]->slideSlipAngle * 0.5f);  // the locked rear lets go
  EXPECT_EQ(car->wheels[2]->spinSpeed, 0);
  car->SetEBrake(0);
  Seconds(0.5f);
  EXPECT_TRUE(stunts->drifting);
  EXPECT_GT(stunts->driftDistance, 5);
  EXPECT_GT(Uprightness(*car), 0.95f);
}

// Each case misses on one point: 30 degrees at 3 m/s is too slow, 5 degrees is nearly straight,
// and 170 degrees is a car moving backward.
TEST_F(StuntTest, SlowOrStraightSlidesAreNoDrift) {
  for (auto [angle, speed] : {std::pair(30.0f, 3.0f), std::pair(5.0f, 15.0f), std::pair(170.0f, 10.0f)}) {
    Slide(angle, speed, 1);
    EXPECT_FALSE(stunts->drifting) << angle << " at " << speed;
  }
}

TEST_F(StuntTest, ClearingADriftDropsItsPoints) {
  Slide(30, 12, 3);
  ASSERT_TRUE(stunts->driftMode);
  stunts->ClearDrift();
  EXPECT_FALSE(stunts->drifting);
  EXPECT_FALSE(stunts->driftMode);
  // Driving straight is what normally pays out a drift, so points that had survived the clearing
  // would show up here.
  Slide(0, 12, 1);
  EXPECT_EQ(stunts->score, 0);
  EXPECT_TRUE(reports.empty());
}

// From 8 m up with 2 m/s of lift, the fall takes roughly 1.4 s, which at 10 m/s gives about 14 m,
// more than the 10 m the score is checked against. The first half second is still in the air, and
// the next two reach past the landing.
TEST_F(StuntTest, AJumpScoresItsLengthOnLanding) {
  car->transform().SetPosition(Vec3(0, 8, 0));
  car->rigidBody->velocity = Vec3(0, 2, 10);
  Seconds(0.5f);
  EXPECT_GT(stunts->airTime, 0.4f);
  EXPECT_NE(stunts->stuntText.find(stunts->jumpLabel), std::string::npos);
  Seconds(2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_GT(stunts->score, 10 * stunts->jumpPointsPerMetre);
  EXPECT_EQ(stunts->airTime, 0);
}

// Without gravity the car never lands, so the points must have come during the flight. One and a
// half turns pay for a single flip; the unfinished half adds nothing.
TEST_F(StuntTest, EachFullFlipInTheAirScoresAtOnce) {
  car->rigidBody->useGravity = false;
  car->transform().SetPosition(Vec3(0, 30, 0));
  Seconds(0.5f);
  for (int i = 0; i < 75; ++i) {  // 1.5 s at a turn per second
    car->rigidBody->angularVelocity = car->transform().right() * 6.2831853f;
    world.Frame(kStep);
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(stunts->score, stunts->flipPoints);
  EXPECT_NE(stunts->stuntText.find(stunts->flipLabel + " x1"), std::string::npos);
}

// The reset comes during a second drift, so it has to drop both the banked total and the points
// still being collected.
TEST_F(StuntTest, ResetScoreForgetsTheTotalAndTheStuntsUnderWay) {
  Slide(30, 12, 1);
  Slide(0, 12, 1);
  ASSERT_GT(stunts->score, 0);
  Slide(30, 12, 1);
  stunts->ResetScore();
  EXPECT_EQ(stunts->score, 0);
  EXPECT_EQ(stunts->driftPoints, 0);
  EXPECT_TRUE(stunts->stunts.empty());
}

// No frame runs after switching off, so the flags must fall at once.
TEST_F(StuntTest, SwitchingTheDetectorOffEndsDriftMode) {
  Slide(30, 12, 3);
  ASSERT_TRUE(stunts->driftMode);
  stunts->SetEnabled(false);
  EXPECT_FALSE(stunts->driftMode);
  EXPECT_FALSE(stunts->drifting);
}

TEST_F(StuntTest, TyreMarksEmitWhereTheTyresSlide) {
  ContentRoot::Set(SANDTOWN_SOURCE_DIR "/content");
  auto* marks = car->object().AddComponent<TyreMarks>();
  Seconds(0.5f);
  EXPECT_EQ(car->transform().childCount(), 4);  // no emitters before a slide
  // The template is handed over after the component has already run for half a second, so it has
  // to be looked up when a slide begins. The one slide then gives four emitters, one for each
  // wheel.
  marks->skidPs = Template::Load("templates/fx/skid.json");
  ASSERT_TRUE(marks->skidPs);
  Slide(40, 12, 0.5f);
  std::vector<ParticleSystem*> emitters = car->object().GetComponentsInChildren<ParticleSystem>();
  ASSERT_EQ(emitters.size(), 4u);
  int particles = 0;
  for (ParticleSystem* e : emitters) particles += e->particleCount();
  EXPECT_GT(particles, 8);
  EXPECT_FALSE(emitters[0]->isEmitting());  // only where and while a tyre slides
}

// Four tyres slide for 25 steps, yet the log may hold the message just once.
TEST_F(StuntTest, TyreMarksWithoutATemplateSayItOnce) {
  LogCapture log;
  car->object().AddComponent<TyreMarks>();
  Slide(40, 12, 0.5f);
  EXPECT_EQ(log.Count("no skid particle template"), 1);
}

}  // namespace engine::test
