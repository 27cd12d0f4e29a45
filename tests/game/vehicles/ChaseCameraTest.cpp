// The chase camera on the car driven: where it settles at rest and with
// speed, the look-back swing, walls, the two angles and the screen effects.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/StuntDetector.h"
#include "engine/vehicles/VehicleEngine.h"
#include "game/fx/AudioManager.h"
#include "tests/game/vehicles/DrivingFixture.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

class ChaseCameraTest : public DrivingTest {
 protected:
  // EnterCar takes no argument, so the car must be put at hand first. It is placed one unit up,
  // which is why callers run the world for a while before they measure.
  MobileInputGet* Drive(const char* file, float yaw = 0) {
    MobileInputGet* car = AtHand(file, {0, 1, 0}, yaw);
    gm->EnterCar();
    return car;
  }
  Vec3 Rig() const { return chase->transform().position(); }
};

TEST_F(ChaseCameraTest, AtRestItSettlesBehindAndAboveAlongTheHeading) {
  for (float yaw : {0.0f, 90.0f, 225.0f}) {
    MobileInputGet* car = Drive("hatchback.json", yaw);
    Run(4);
    const engine::Transform& t = car->transform();
    EXPECT_FLOAT_EQ(chase->distance, chase->iniDist + Root(*car).cameraDistance);
    // The offset is split along the car's own axes, so the same three checks serve every heading:
    // minus the distance along forward, the height upwards, and nothing sideways.
    Vec3 offset = Rig() - t.position();
    EXPECT_NEAR(glm::dot(offset, t.forward()), -chase->distance, 0.25f) << yaw;
    EXPECT_NEAR(offset.y, chase->height, 0.25f) << yaw;
    EXPECT_NEAR(glm::dot(offset, t.right()), 0, 0.25f) << yaw;
    EXPECT_GT(glm::dot(chase->transform().forward(), t.forward()), 0.95f);  // looking where the car goes
    // The player leaves before the car is destroyed, and the car goes before the next heading puts
    // another at the same spot.
    gm->ExitCar();
    world.DestroyImmediate(&car->object());
  }
}

TEST_F(ChaseCameraTest, EachCarsOwnDistanceAddsToTheAuthoredOneWithoutPilingUp) {
  MobileInputGet* pickup = AtHand("pickup.json", {0, 1, 0});
  // Entering the same car repeatedly exposes a sum that builds on the last result: by the third
  // entry the distance would be iniDist plus three times cameraDistance instead of once.
  for (int k = 0; k < 3; ++k) {
    gm->EnterCar();
    EXPECT_FLOAT_EQ(chase->distance, chase->iniDist + Root(*pickup).cameraDistance);
    EXPECT_FLOAT_EQ(chase->height, chase->iniHeight + Root(*pickup).cameraHeight);
    gm->ExitCar();
  }
}

TEST_F(ChaseCameraTest, SpeedPullsTheCameraBackUpToTwoUnits) {
  // Round numbers for the direct calls to CandidateOffset only; entering a car below sets both
  // fields again from the authored values and the car's own.
  chase->distance = 6;
  chase->height = 2;
  const Vec3 ahead(0, 0, 1);
  // The cases fit one unit for each 20 of speed up to a limit of two: 20 gives 6 + 1 = 7, 40 gives
  // 8, and 100 still gives 8.
  for (auto [speed, extra] : {std::pair{0.0f, 0.0f}, {20.0f, 1.0f}, {40.0f, 2.0f}, {100.0f, 2.0f}})
    EXPECT_NEAR(-chase->CandidateOffset(ahead, speed).z, 6 + extra, 1e-4f) << speed;

  // On the road: with speed the rig hangs further back than at rest.
  MobileInputGet* car = Drive("sports.json");
  Run(3);
  // This is the straight-line length, height included. The comparison below takes the height out
  // by Pythagoras: a distance of 6 and a height of 2 give about 6.32 here, and 6 again once
  // reduced.
  float rest = glm::length(Rig() - car->transform().position());
  touch->SetAccelerate(1);
  Run(3);
  float speed = glm::length(Root(*car).rigidBody->velocity);
  // Above 15 the pull is worth more than 15 / 20 = 0.75 units, which leaves room for the half unit
  // demanded below.
  ASSERT_GT(speed, 15);
  float moving = glm::dot(car->transform().position() - Rig(), car->transform().forward());
  EXPECT_GT(moving, std::sqrt(rest * rest - chase->height * chase->height) + 0.5f);
}

TEST_F(ChaseCameraTest, LookingBackSwingsTheCameraInFrontOfTheCar) {
  MobileInputGet* car = Drive("hatchback.json");
  Run(2);
  // The look back lasts until it is switched off, so the swing has time to finish. The rig's
  // offset along the car's forward axis then changes sign, from behind to in front.
  gm->Lookback(true);
  Run(2);
  const engine::Transform& t = car->transform();
  EXPECT_GT(glm::dot(Rig() - t.position(), t.forward()), chase->distance - 0.5f);
  EXPECT_LT(glm::dot(chase->transform().forward(), t.forward()), -0.9f);  // looking back at it
  gm->Lookback(false);
  Run(2);
  EXPECT_LT(glm::dot(Rig() - t.position(), t.forward()), -(chase->distance - 0.5f));
}

TEST_F(ChaseCameraTest, AWallBehindTheCarKeepsTheCameraOnItsNearSide) {
  // The wall is 0.5 thick and centred on z = -4, so its face towards the car is at -3.75. The rig
  // must stay in front of that face, yet within the near clip plane plus 0.6 of it.
  Box("Wall", {0, 2, -4}, {20, 4, 0.5f});
  MobileInputGet* car = Drive("hatchback.json");
  Run(3);
  float near = chase->cam->nearClipPlane + 0.3f;
  float wallFace = -4 + 0.25f;
  EXPECT_GT(Rig().z, wallFace);
  EXPECT_LT(Rig().z, wallFace + near + 0.3f);
  EXPECT_GT(car->transform().position().z, Rig().z);
}

TEST_F(ChaseCameraTest, TheAngleButtonSwitchesToTheDriversSeatAndBack) {
  MobileInputGet* car = Drive("hatchback.json");
  Run(1);
  ui->ChangeCamAngle();
  EXPECT_EQ(chase->angle, CameraAngle::FirstPerson);
  EXPECT_FALSE(ui->backViewCamBtn->activeSelf());
  // The seat is checked with the car accelerating and steering, because a camera that trailed its
  // target would pass at rest but lag here.
  touch->SetAccelerate(1);
  touch->SetSteer(0.5f);
  Run(1.5f);
  const engine::Transform& seat = car->firstPresonViewTarget->transform();
  EXPECT_LT(engine::math::Distance(Rig(), seat.position()), 1e-3f);
  EXPECT_LT(engine::math::Angle(chase->transform().rotation(), seat.rotation()), 0.1f);

  // The angle holds for the next car, and changing it back restores the chase view.
  gm->ExitCar();
  // No new AtHand is needed: the car just left is still the one at hand.
  gm->EnterCar();
  EXPECT_EQ(chase->angle, CameraAngle::FirstPerson);
  ui->ChangeCamAngle();
  EXPECT_EQ(chase->angle, CameraAngle::Far);
  EXPECT_TRUE(ui->backViewCamBtn->activeSelf());
  // Throttle and steering are let go so that the chase view is measured with the controls free.
  touch->Release();
  Run(3);
  EXPECT_GT(engine::math::Distance(Rig(), car->transform().position()), chase->distance - 0.5f);
}

// The view is 60 degrees at rest, 80 under boost and 45 in drift mode. Each check allows time for
// the change, and the last one shows that it returns to 60 instead of keeping the drift value.
TEST_F(ChaseCameraTest, BoostWidensTheViewAndDriftModeNarrowsIt) {
  MobileInputGet* car = Drive("sports.json");
  auto* stunts = car->GetComponent<engine::StuntDetector>();
  Run(1);
  EXPECT_NEAR(chase->cam->fieldOfView, 60, 0.5f);
  touch->SetBoost(true);
  touch->SetAccelerate(1);
  Run(3);
  EXPECT_NEAR(chase->cam->fieldOfView, 80, 1.0f);
  // Boost is let go before the drift flag is set, so the narrowing is measured without the
  // widening competing with it.
  touch->Release();
  stunts->SetEnabled(false);  // holds the flag as set
  stunts->driftMode = true;
  Run(1);
  EXPECT_NEAR(chase->cam->fieldOfView, 45, 0.5f);
  stunts->driftMode = false;
  Run(4);
  EXPECT_NEAR(chase->cam->fieldOfView, 60, 1.0f);
}

TEST_F(ChaseCameraTest, DriftModeStartsTheDriftMusicAndLeavingStuntModeStopsIt) {
  SceneObject* managers = world.CreateObject("AudioManager");
  managers->AddComponent<engine::AudioSource>()->playOnAwake = false;
  auto* audioManager = managers->AddComponent<AudioManager>();
  auto* music = world.CreateObject("DriftMusic")->AddComponent<engine::AudioSource>();
  music->clip = engine::AudioClip::Get("drift_music");
  music->loop = true;
  // Nothing may start the music on its own, or the first check would pass without drift mode
  // having done anything.
  music->playOnAwake = false;
  audioManager->driftMusic = music;

  MobileInputGet* car = Drive("sports.json");
  auto* stunts = car->GetComponent<engine::StuntDetector>();
  // The same call switches stunt mode on here and off further down, so the order and number of
  // calls matter.
  gm->ActivateStunts();
  stunts->SetEnabled(false);  // holds the flag as set
  stunts->driftMode = true;
  Run(0.1f);
  EXPECT_TRUE(music->isPlaying());
  // The drift flag is still true at this point, so the music can only stop because stunt mode
  // ended.
  gm->ActivateStunts();  // stunt mode off mid-drift
  Run(0.1f);
  EXPECT_FALSE(music->isPlaying());
}

}  // namespace
}  // namespace game::test
