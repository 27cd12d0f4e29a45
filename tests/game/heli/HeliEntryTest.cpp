// Getting into and out of the helicopter, and what it breaks by flying into it.
#include "engine/core/Transform.h"
#include "game/controls/HeliFireKeys.h"
#include "tests/game/heli/HeliFixture.h"

namespace game::test {

using HeliEntryTest = HeliTest;

// One flight from boarding to landing. EnterExitCar serves both ways: the first press boards the
// helicopter at hand, the second leaves it, so the later checks mirror the earlier ones.
TEST_F(HeliEntryTest, TheDoorMakesItTheOneAtHandAndTheDriveButtonFliesItAndLeavesIt) {
  engine::HeliController* heli = Heli();
  Run(0.5f);
  body->transform().SetPosition({-2.3f, 1.0f, 0.4f});  // at the left door
  Run(0.2f);
  // An ASSERT, since without a helicopter at hand the presses below would have nothing to board
  // and the later failures would mean little.
  ASSERT_EQ(gm->heliToDrive.Get(), heli);
  EXPECT_EQ(ui->vType, VehicleType::Helicopter);
  EXPECT_TRUE(ui->driveButton->activeSelf());

  // Switched on first, so the check after boarding can only pass if boarding itself hides the
  // button.
  ui->PlayMG_Btn->SetActive(true);  // boarded beside a minigame
  ui->EnterExitCar();
  Step();
  EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());
  EXPECT_TRUE(gm->InTheCar);
  EXPECT_TRUE(heli->controlsEnabled);
  EXPECT_FALSE(body->activeSelf());
  EXPECT_TRUE(ui->HeliControls->activeSelf());
  EXPECT_FALSE(ui->FPSControls->activeSelf());
  EXPECT_TRUE(heliCam->object().activeSelf());
  EXPECT_EQ(heliCam->target.Get(), heli->cameraPoint.Get());
  EXPECT_LT(engine::math::Distance(heliCam->transform().position(), heli->cameraPoint->transform().position()), 0.5f)
      << "the camera starts at its point";

  // Full climb for 3 s, then full descent for 6 s and a second to settle. The landing has to be
  // finished before the exit below, which expects the player under a height of 2.
  engine::Input::SetAxis("Vertical2", 1);
  Run(3);
  engine::Input::SetAxis("Vertical2", 0);
  EXPECT_GT(heli->transform().position().y, 4);
  EXPECT_GT(body->transform().position().y, 4) << "the player's object rides along";
  engine::Input::SetAxis("Vertical2", -1);
  Run(6);
  engine::Input::SetAxis("Vertical2", 0);
  Run(1);

  ui->EnterExitCar();
  Run(0.5f);
  EXPECT_FALSE(gm->InTheCar);
  EXPECT_FALSE(heli->controlsEnabled);
  EXPECT_TRUE(body->activeSelf());
  EXPECT_FALSE(ui->HeliControls->activeSelf());
  EXPECT_TRUE(ui->FPSControls->activeSelf());
  EXPECT_FALSE(heliCam->object().activeSelf());
  // Only the horizontal part of the offset counts for the distance: the player must stand between
  // 1.5 and 2.5 units from the helicopter's origin, whatever the height difference.
  Vec3 offset = body->transform().position() - heli->transform().position();
  EXPECT_LT(body->transform().position().y, 2) << "on the ground";
  EXPECT_NEAR(glm::length(Vec3(offset.x, 0, offset.z)), 2, 0.5f) << "beside it";
  EXPECT_GT(heli->engineForce, 0) << "it keeps its engine running";
}

// At 2 units a second for 2 s the helicopter's origin goes from z = -10 to about -6, while the
// zone's near face is at -4 - 0.4 = -4.4. So it is the front of the hull that touches, not the
// origin.
TEST_F(HeliEntryTest, ItBreaksFencesAndTreesItFliesIntoAtAnySpeed) {
  for (bool tree : {false, true}) {
    engine::HeliController* heli = Heli({0, 1.5f, -10});
    // Without gravity it keeps its height of 1.5, level with the zone's centre, instead of sinking
    // on the way.
    heli->rigidBody->useGravity = false;
    SceneObject* thing = world.CreateObject(tree ? "Tree" : "Fence");
    thing->transform().SetPosition({0, 0, -4});
    SceneObject* zone = world.CreateObject(tree ? "Hit" : "Collider");
    zone->transform().SetParent(&thing->transform(), false);
    // The two kinds carry their tag in different places: a tree on its root, a fence on the child
    // with the collider. In both cases it is the root that must be switched off.
    zone->transform().SetLocalPosition({0, 1.5f, 0});
    (tree ? thing : zone)->tag = tree ? "Tree" : "Fence";
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->size = {6, 3, 0.8f};
    box->isTrigger = true;
    heli->rigidBody->velocity = {0, 0, 2};  // a crawl
    Run(2);
    EXPECT_FALSE(thing->activeSelf()) << (tree ? "the tree" : "the fence");
    world.DestroyImmediate(&heli->object());
    Step();
  }
}

// Moving the player straight from one door to the other makes the leaving of the old and the
// entering of the new fall together. Leaving must not hide the button or clear the vehicle that
// was just set. The second round repeats it after a spell with nothing at hand.
TEST_F(HeliEntryTest, SteppingStraightBetweenACarsDoorAndTheHelicoptersKeepsTheButtonForTheNewOne) {
  engine::HeliController* heli = Heli({0, 1.02f, 0});
  MobileInputGet* car = Vehicle("hatchback.json", {-12, 1, 0});
  Run(1);
  const Vec3 heliDoor{-2.3f, 1, 0.4f}, carDoor{-14, 1, 0};
  for (int round = 0; round < 2; ++round) {
    body->transform().SetPosition(carDoor);
    Run(0.2f);
    ASSERT_EQ(gm->carToDrive.Get(), car);
    body->transform().SetPosition(heliDoor);  // out of one door and into the other in a step
    Run(0.2f);
    EXPECT_TRUE(ui->driveButton->activeSelf()) << "round " << round;
    EXPECT_EQ(ui->vType, VehicleType::Helicopter);
    EXPECT_EQ(gm->heliToDrive.Get(), heli);
    EXPECT_FALSE(gm->carToDrive) << "the car is no longer at hand";
    body->transform().SetPosition(carDoor);
    Run(0.2f);
    EXPECT_TRUE(ui->driveButton->activeSelf()) << "round " << round;
    EXPECT_EQ(ui->vType, VehicleType::Car);
    EXPECT_EQ(gm->carToDrive.Get(), car);
    // Halfway between the two in x and 10 off to the side, so no door is touched and the button
    // has to go.
    body->transform().SetPosition({-6, 1, 10});  // away from both
    Run(0.2f);
    EXPECT_FALSE(ui->driveButton->activeSelf());
  }
}

// The helicopter is set as the one at hand although the player is 10 units from it, to show that
// an unknown door leaves that choice alone.
TEST_F(HeliEntryTest, ADoorOfNeitherACarNorAHelicopterShowsTheButtonAndSaysSo) {
  engine::HeliController* heli = Heli({10, 1.02f, 0});
  gm->heliToDrive = heli;
  SceneObject* shed = world.CreateObject("Shed");
  shed->transform().SetPosition({0, 1, 0});
  SceneObject* door = world.CreateObject("Door");
  door->tag = "CDoor";
  door->transform().SetParent(&shed->transform(), false);
  auto* box = door->AddComponent<engine::BoxCollider>();
  box->size = {2, 2, 2};
  box->isTrigger = true;
  // Must exist before the player reaches the door, because the message is written on entering. It
  // names the door's parent, Shed, not the door.
  engine::LogCapture log;
  body->transform().SetPosition({0, 1, 0});
  Run(0.2f);
  EXPECT_TRUE(ui->driveButton->activeSelf());
  EXPECT_EQ(gm->heliToDrive.Get(), heli);
  EXPECT_FALSE(gm->carToDrive);
  EXPECT_TRUE(log.Contains("door of neither a car nor a helicopter: Shed"));
}

TEST_F(HeliEntryTest, FireKeysHoldTheFireButtonsOnlyWhileHeldAndLetGoWhenTheControlsHide) {
  ui->HeliControls->AddComponent<HeliFireKeys>();
  ui->HeliControls->SetActive(true);
  engine::Input::SetKey(engine::Key::Space, true);
  engine::Input::SetKey(engine::Key::R, true);
  Step();
  EXPECT_TRUE(ui->shootBulletsH);
  EXPECT_TRUE(ui->shootRockets);
  engine::Input::SetKey(engine::Key::R, false);
  Step();
  EXPECT_TRUE(ui->shootBulletsH);
  EXPECT_FALSE(ui->shootRockets);
  // R is up here, so this press comes from the screen alone. The key component may release only
  // what a key pressed; writing "not held" on each frame would cancel the finger.
  ui->SetShootRockets(true);  // a finger on the rocket button is left alone
  Step();
  EXPECT_TRUE(ui->shootRockets);
  // No step runs before the check: hiding the controls has to release the button at once, as a
  // hidden component gets no further update to do it in.
  ui->HeliControls->SetActive(false);  // out of the helicopter with the key still down
  EXPECT_FALSE(ui->shootBulletsH);
  ui->HeliControls->SetActive(true);  // back in, the key never let go: the guns fire again
  Step();
  EXPECT_TRUE(ui->shootBulletsH);
  engine::Input::SetKey(engine::Key::Space, false);
}

}  // namespace game::test
