// Getting into and out of the town's vehicles: what the player, the cameras,
// the HUD's control sets and the vehicle's own parts become, and where the
// character stands afterwards.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/vehicles/DrivingAssist.h"
#include "engine/vehicles/FlipControl.h"
#include "engine/vehicles/FollowAI.h"
#include "engine/vehicles/HoverEngine.h"
#include "engine/vehicles/HoverWheel.h"
#include "engine/vehicles/StuntDetector.h"
#include "engine/vehicles/VehicleBalance.h"
#include "engine/vehicles/VehicleEngine.h"
#include "game/controls/BasicInput1.h"
#include "game/core/ExitSpot.h"
#include "tests/game/vehicles/DrivingFixture.h"

namespace game::test {
namespace {

using engine::Vec3;

// Comes out false both when the part is switched off and when the vehicle has no such part. An
// EXPECT_FALSE on it shows that something was turned off only if the same part was seen on
// earlier, or is known to be there.
template <class Part>
bool PartEnabled(const engine::SceneObject& car) {
  Part* part = car.GetComponent<Part>();
  return part && part->enabled();
}

TEST_F(DrivingTest, WalkingToTheDoorAndPressingDriveTakesTheCarAndCarriesThePlayer) {
  MobileInputGet* car = Vehicle("hatchback.json", {0, 1, 0});
  Run(1);
  // The character is set down at the door instead of walked there. The short run after it gives
  // the physics time to report the overlap with the door, which is what makes carToDrive point at
  // this car.
  body->transform().SetPosition({-2.0f, 1.0f, 0});  // at the driver's door
  Run(0.2f);
  ASSERT_EQ(gm->carToDrive.Get(), car);
  EXPECT_TRUE(ui->driveButton->activeSelf());

  ui->EnterExitCar();
  Step();
  engine::SceneObject& c = car->object();
  EXPECT_TRUE(gm->InTheCar);
  EXPECT_FALSE(body->activeSelf());
  EXPECT_TRUE(car->enabled());
  EXPECT_TRUE(PartEnabled<BasicInput1>(c));
  EXPECT_TRUE(PartEnabled<engine::DrivingAssist>(c));
  EXPECT_TRUE(PartEnabled<engine::FlipControl>(c));
  EXPECT_TRUE(car->man->activeSelf());  // the driver figure
  EXPECT_TRUE(chase->object().activeSelf());
  EXPECT_EQ(chase->target.Get(), &c);
  EXPECT_EQ(chase->FPVTarget.Get(), car->firstPresonViewTarget.Get());
  EXPECT_TRUE(ui->CarControls->activeSelf());
  EXPECT_FALSE(ui->FPSControls->activeSelf());
  EXPECT_TRUE(ui->driftBtn->activeSelf());
  EXPECT_FALSE(ui->carJumpBtn->activeSelf());
  EXPECT_FALSE(ui->nosButton->activeSelf());  // the hatchback has no boost
  // Checks just that the call is pending; the thirty seconds it waits have a test of their own
  // below.
  EXPECT_TRUE(ui->IsInvoking("ShowCarReset"));
  EXPECT_EQ(engine::Camera::main(), chase->cam.Get());
  EXPECT_TRUE(Root(*car).Engine()->engineSound->isPlaying());

  engine::Input::SetAxis("Vertical", 1);  // W, through the HUD's gas pedal
  Run(3);
  engine::Input::SetAxis("Vertical", 0);
  Step();
  Vec3 at = c.transform().position();
  EXPECT_GT(at.z, 15);
  // The character is inactive by now and can't walk, so being within a centimetre of a car that
  // has gone more than 15 along z means its transform is moved with the car.
  EXPECT_LT(engine::math::Distance(body->transform().position(), at), 0.01f);  // carried along
}

// Two cars parked side by side: the next door can be entered before the last
// one is left, in the same physics step.
TEST_F(DrivingTest, SteppingFromOneCarsDoorToTheNextKeepsTheNextAtHand) {
  MobileInputGet* first = Vehicle("hatchback.json", {0, 1, 0});
  // Set 4.6 to the right of the first car, so that the first one's right door and this one's left
  // door face each other.
  MobileInputGet* second = Vehicle("hatchback.json", {4.6f, 1, 0});
  // Finds the door by its child name and dereferences the result unchecked, so a vehicle used here
  // must have a child of that name.
  auto door = [](MobileInputGet* car, const char* side) {
    return car->transform().Find(side)->object().GetComponent<engine::Collider>();
  };
  engine::Component& walker = *player;  // as the physics calls it
  walker.OnTriggerEnter(*door(first, "DoorR"));
  ASSERT_EQ(gm->carToDrive.Get(), first);
  // The order is the point of the test: the second door is entered before the first is left. The
  // exit that follows belongs to a car that is no longer the one at hand and must not clear
  // carToDrive. A handler that cleared it on each exit would leave null here and hide the drive
  // button beside an open door.
  walker.OnTriggerEnter(*door(second, "DoorL"));
  walker.OnTriggerExit(*door(first, "DoorR"));
  EXPECT_EQ(gm->carToDrive.Get(), second);
  EXPECT_TRUE(ui->driveButton->activeSelf());
  walker.OnTriggerExit(*door(second, "DoorL"));
  EXPECT_FALSE(gm->carToDrive);
  EXPECT_FALSE(ui->driveButton->activeSelf());
}

TEST_F(DrivingTest, LeavingPutsEverythingBackAndTheCharacterClearBesideTheCar) {
  MobileInputGet* car = AtHand("hatchback.json");
  gm->EnterOrExitCar();
  // Full steer and throttle for a second turn the car off its starting heading, so the exit checks
  // below have to follow the car's own axes and can't pass on world axes by luck. It then rolls
  // for two seconds without throttle before the player leaves.
  touch->SetSteer(1);
  engine::Input::SetAxis("Vertical", 1);
  Run(1);
  engine::Input::SetAxis("Vertical", 0);
  Run(2);
  gm->EnterOrExitCar();
  engine::SceneObject& c = car->object();
  const engine::Transform& t = c.transform();

  // No step runs between leaving and these checks, so the whole change has to be finished when
  // EnterOrExitCar returns.
  EXPECT_FALSE(gm->InTheCar);
  EXPECT_TRUE(body->activeSelf());
  EXPECT_FALSE(car->enabled());
  EXPECT_FALSE(car->useAccelerometer);
  EXPECT_FALSE(PartEnabled<BasicInput1>(c));
  EXPECT_FALSE(PartEnabled<engine::DrivingAssist>(c));
  EXPECT_FALSE(PartEnabled<engine::FlipControl>(c));
  EXPECT_FALSE(car->man->activeSelf());
  EXPECT_FALSE(Root(*car).Engine()->engineSound->isPlaying());
  // The test doesn't take back its full steer, so this zero has to come from leaving the car.
  // Otherwise an empty car would keep its wheels turned.
  EXPECT_EQ(Root(*car).steerInput(), 0);
  EXPECT_EQ(Root(*car).accelInput(), 0);
  EXPECT_FALSE(chase->object().activeSelf());
  EXPECT_FALSE(chase->target);
  EXPECT_FALSE(ui->CarControls->activeSelf());
  EXPECT_TRUE(ui->FPSControls->activeSelf());
  EXPECT_FALSE(ui->driveButton->activeSelf());
  EXPECT_FALSE(ui->IsInvoking("ShowCarReset"));

  // Two to the left, lifted 1.5 off a low street, facing where the car faces.
  Vec3 p = body->transform().position();
  // The offset follows the car's right vector but the world's up. A car at (0, 1, 0) facing along
  // z has right (1, 0, 0), which puts the character at (-2, 2.5, 0).
  Vec3 expected = t.position() - t.right() * 2.0f + Vec3(0, 1.5f, 0);
  EXPECT_LT(engine::math::Distance(p, expected), 0.01f);
  EXPECT_NEAR(look->yaw, t.eulerAngles().y, 0.01f);
  Run(1);
  EXPECT_TRUE(body->activeSelf());
  // The character starts 2 to the side and 1.5 up, about 2.5 away. Dropping to the street takes
  // away the height but not the sideways 2, so a distance under 1.5 would mean it had slid or been
  // pushed into the car.
  EXPECT_GT(engine::math::Distance(body->transform().position(), t.position()), 1.5f);
}

TEST_F(DrivingTest, TheResetButtonComesAfterThirtySecondsOfDriving) {
  AtHand("hatchback.json");
  gm->EnterCar();
  // The two runs end at 29.5 and 30.5 seconds, half a second on either side of the mark, so the
  // check doesn't hang on the exact step in which the call fires.
  Run(29.5f);
  EXPECT_FALSE(ui->carResetBtn->activeSelf());
  Run(1);
  EXPECT_TRUE(ui->carResetBtn->activeSelf());
  gm->ExitCar();
  EXPECT_FALSE(ui->carResetBtn->activeSelf());
}

// Where the spot two to the left is taken, the character still gets
// out, never inside a wall, a car or a roof.
TEST_F(DrivingTest, ExitFindsAClearSpotWhenTheLeftSideIsBlocked) {
  MobileInputGet* car = AtHand("hatchback.json");
  const engine::Transform& t = car->transform();
  struct Case {
    const char* name;
    std::vector<std::pair<Vec3, Vec3>> walls;  // centre, size
    float expectSide;                          // +1 right, -1 left, 0 neither side
  } cases[] = {
      {"open street", {}, -1},
      {"wall at the left door", {{{-2.2f, 1.5f, 0}, {0.6f, 3, 8}}}, 1},
      {"walls on both sides", {{{-2.2f, 1.5f, 0}, {0.6f, 3, 8}}, {{2.2f, 1.5f, 0}, {0.6f, 3, 8}}}, 0},
  };
  for (const Case& k : cases) {
    std::vector<engine::SceneObject*> made;
    for (auto [centre, size] : k.walls) made.push_back(Box("Wall", centre, size));
    Step();  // queries see the walls from the next step on
    Vec3 spot = ExitSpot(t);
    // The dot product keeps just the sideways part of the offset, whatever the height or the
    // distance forward: a spot two to the left gives -2, one straight behind gives 0.
    float side = glm::dot(spot - t.position(), t.right());
    EXPECT_TRUE(CharacterFits(spot, {})) << k.name;
    // On a named side the spot must be exactly two away. With both sides walled it need only lie
    // near the car's middle line, so the test leaves open which spot on that line is taken.
    if (k.expectSide != 0)
      EXPECT_NEAR(side, 2 * k.expectSide, 0.01f) << k.name;
    else
      EXPECT_LT(std::abs(side), 0.5f) << k.name;
    // The car stays for the next case but the walls must go, or they would add up from case to
    // case.
    for (auto* o : made) world.DestroyImmediate(o);
  }

  // Through the world manager: the wall at the left door sends the player out on the right.
  Box("Wall", {-2.2f, 1.5f, 0}, {0.6f, 3, 8});
  gm->EnterCar();
  Run(0.5f);
  gm->ExitCar();
  EXPECT_GT(glm::dot(body->transform().position() - t.position(), t.right()), 1.5f);
  Run(1);
  EXPECT_GT(body->transform().position().x, 0.5f);  // and stays outside the wall
}

TEST_F(DrivingTest, ACharacterFitsOnlyWhereItsWholeCapsuleIsClearOfAPost) {
  // The post fills heights 1.3 to 1.7 and reaches 0.2 out from the middle. In the first case the
  // character's centre is at height 1, below the post, so a check of the centre point alone would
  // wrongly let it fit; the last case stands clear above it.
  Box("Post", {0, 1.5f, 0}, {0.4f, 0.4f, 0.4f});  // at chest height
  Step();
  const struct {
    Vec3 centre;
    bool fits;
  } cases[] = {{{0, 1, 0}, false}, {{0, 1, 1.2f}, true}, {{0, 1, -1.2f}, true}, {{0, 3.5f, 0}, true}};
  for (auto c : cases)
    EXPECT_EQ(CharacterFits(c.centre, {}), c.fits) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST_F(DrivingTest, OnARoofTheCharacterIsNotLiftedYetStandsOnIt) {
  // One thick around 9.5, so its top is at height 10, which is why the car's height is asserted to
  // be above 10 before the exit spot is asked for.
  Box("Roof", {0, 9.5f, 0}, {30, 1, 30});
  MobileInputGet* car = AtHand("hatchback.json", {0, 10.9f, 0});
  const engine::Transform& t = car->transform();
  ASSERT_GT(t.position().y, 10);
  Vec3 spot = ExitSpot(t);
  EXPECT_GE(spot.y, t.position().y - 0.01f);
  EXPECT_LT(spot.y, t.position().y + 1.2f);  // not the 1.5 of a low street
  EXPECT_TRUE(CharacterFits(spot, {}));
}

TEST_F(DrivingTest, TheTwoWheelerShowsJumpAndBalancesOnlyWhileRidden) {
  MobileInputGet* bike = AtHand("bike.json", {0, 0.8f, 0});
  ASSERT_TRUE(bike->backWheel);
  gm->EnterCar();
  EXPECT_TRUE(ui->carJumpBtn->activeSelf());
  EXPECT_FALSE(ui->driftBtn->activeSelf());
  EXPECT_TRUE(PartEnabled<engine::VehicleBalance>(bike->object()));
  gm->ExitCar();
  // The balance was seen on while riding, so false here means switched off and not absent.
  EXPECT_FALSE(PartEnabled<engine::VehicleBalance>(bike->object()));
}

TEST_F(DrivingTest, TheHoverSliderSpansTheCarsHeightsAndSetsEveryPad) {
  MobileInputGet* hover = AtHand("hover.json", {0, 2, 0});
  engine::HoverEngine* engine = Root(*hover).Hover();
  ASSERT_TRUE(engine);
  gm->EnterCar();
  ASSERT_TRUE(ui->heightSlider->activeSelf());
  EXPECT_EQ(ui->hoverSlider->minValue, static_cast<float>(engine->minHoverHeight));
  EXPECT_EQ(ui->hoverSlider->maxValue, static_cast<float>(engine->maxHoverHeight));
  EXPECT_EQ(gm->hoverWheels.size(), engine->hoverWheels.size());

  for (float asked : {3.0f, 99.0f, -4.0f}) {
    ui->hoverSlider->SetValue(asked);
    // Asking for 3 gives 3, 99 gives 5 and -4 gives 1. The literal 1 and 5 have to match the
    // minimum and maximum hover heights in hover.json, so a change there needs one here.
    float held = std::clamp(asked, 1.0f, 5.0f);  // the slider stops at the car's limits
    for (const auto& pad : engine->hoverWheels) EXPECT_FLOAT_EQ(pad->hoverDistance, held) << asked;
  }
  ui->hoverSlider->SetValue(3);
  Run(3);
  // hoverDistance is the height asked for and height is the one reached, hence the three seconds
  // of settling and the loose tolerance.
  for (const auto& pad : engine->hoverWheels) EXPECT_NEAR(pad->height, 3, 0.4f);
  gm->ExitCar();
  EXPECT_FALSE(ui->heightSlider->activeSelf());
}

TEST_F(DrivingTest, TheBoostCheatFillsAndKeepsTheReserve) {
  for (bool cheat : {false, true}) {
    // The two rounds use places 20 apart, since the first car is still standing there when the
    // second is made.
    MobileInputGet* car = AtHand("sports.json", {cheat ? 10.0f : -10.0f, 1, 0});
    auto* engine = Root(*car).Engine();
    ASSERT_TRUE(engine && engine->canBoost);
    engine->boostReserve = 0.5f;
    // Set before entering, because the reserve is expected to be full straight after EnterCar,
    // without a step.
    gm->UnlimitedNos = cheat;
    gm->EnterCar();
    EXPECT_TRUE(ui->nosButton->activeSelf());
    EXPECT_FLOAT_EQ(engine->boostReserve, cheat ? 1.0f : 0.5f);
    touch->SetBoost(true);
    Run(1);
    EXPECT_TRUE(engine->boosting);
    if (cheat)
      EXPECT_FLOAT_EQ(engine->boostReserve, 1.0f);
    else
      EXPECT_LT(engine->boostReserve, 0.45f);
    touch->SetBoost(false);
    gm->ExitCar();
  }
}

TEST_F(DrivingTest, StuntModeFreesTheFlipsAndLeavingItClearsTheDrift) {
  MobileInputGet* car = AtHand("sports.json");
  auto* flip = car->GetComponent<engine::FlipControl>();
  auto* stunts = car->GetComponent<engine::StuntDetector>();
  gm->EnterCar();
  Step();
  Vec3 authored = flip->rotationCorrection;
  // If the correction were zero to begin with, the checks that stunt mode zeroes it and then
  // restores it would prove nothing.
  ASSERT_NE(authored, Vec3(0));

  EXPECT_TRUE(gm->ActivateStunts());
  EXPECT_TRUE(car->useAccelerometer);
  EXPECT_EQ(ui->stunter.Get(), stunts);
  EXPECT_TRUE(stunts->enabled());
  EXPECT_EQ(flip->rotationCorrection, Vec3(0));
  engine::Input::SetAcceleration({1, 0, 0});  // the phone tipped fully sideways
  Run(0.1f);
  // A sideways reading of 1 is the full tilt, so the yaw equals flipFactor itself.
  EXPECT_FLOAT_EQ(Root(*car).yawInput(), car->flipFactor);

  // The drift is faked by hand so that the switch-off has something to clear.
  stunts->drifting = stunts->driftMode = true;
  ui->stuntTxt->text = "Drift";
  // The same call toggles the mode and returns the new state, so the second press gives false. The
  // phone is still tipped fully sideways, so the zero yaw below shows that the tilt has been
  // dropped.
  EXPECT_FALSE(gm->ActivateStunts());
  EXPECT_FALSE(stunts->driftMode);
  EXPECT_FALSE(stunts->drifting);
  EXPECT_FALSE(stunts->enabled());
  EXPECT_EQ(flip->rotationCorrection, authored);
  EXPECT_EQ(Root(*car).yawInput(), 0);
  EXPECT_EQ(Root(*car).pitchInput(), 0);
  EXPECT_FALSE(ui->stunter);
  EXPECT_EQ(ui->stuntTxt->text, "");
}

TEST_F(DrivingTest, LeavingTheCarEndsStuntModeSoTheNextDriveLevelsItselfAgain) {
  MobileInputGet* car = AtHand("sports.json");
  auto* flip = car->GetComponent<engine::FlipControl>();
  auto* stunts = car->GetComponent<engine::StuntDetector>();
  gm->EnterCar();
  Step();
  const Vec3 authored = flip->rotationCorrection;
  ASSERT_TRUE(gm->ActivateStunts());
  stunts->drifting = stunts->driftMode = true;
  gm->ExitCar();
  EXPECT_FALSE(car->useAccelerometer);
  EXPECT_FALSE(stunts->enabled());
  EXPECT_FALSE(stunts->driftMode);
  EXPECT_FALSE(ui->stunter);

  gm->EnterCar();
  Step();
  // Had leaving kept the zeroed correction, this second drive would start with flips still free
  // and the authored value lost.
  EXPECT_EQ(flip->rotationCorrection, authored);
  EXPECT_TRUE(flip->enabled());
  EXPECT_FALSE(stunts->enabled());
  EXPECT_TRUE(gm->ActivateStunts());  // one press turns it on again, not off
  gm->ExitCar();
}

TEST_F(DrivingTest, ATrafficCarDrivesOnByItselfAfterThePlayerLeaves) {
  MobileInputGet* car = AtHand("police.json");
  auto* ai = car->object().AddComponent<engine::FollowAI>();
  auto* stunts = car->GetComponent<engine::StuntDetector>();
  gm->EnterCar();
  EXPECT_FALSE(ai->enabled());
  // In this traffic car the detector runs from the moment of entry, while the sports car above
  // needs ActivateStunts for it.
  EXPECT_TRUE(stunts->enabled());
  EXPECT_FALSE(PartEnabled<engine::DrivingAssist>(car->object()));  // only cars of the player's own get the assist
  stunts->score = 900;
  gm->ExitCar();
  EXPECT_TRUE(ai->enabled());
  EXPECT_FALSE(stunts->enabled());
  EXPECT_EQ(stunts->score, 0);
}

}  // namespace
}  // namespace game::test
