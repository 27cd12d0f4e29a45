// The drive input of a car and the HUD's touch controls that feed it: the
// holder's clamped values, the tilt of stunt mode, the two-wheeler's hop and
// its straight run,
// the pedals and wheel by finger, mouse, keys and axes, and the alternative
// input of named axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBody.h"
#include "engine/ui/PointerEvent.h"
#include "engine/vehicles/Wheel.h"
#include "game/controls/BasicInput1.h"
#include "game/controls/TouchSteeringWheel.h"
#include "tests/game/vehicles/DrivingFixture.h"

namespace game::test {
namespace {

engine::PointerEvent Pointer(int id, float x, float y = 100) {
  engine::PointerEvent e;
  e.pointerId = id;
  e.position = {x, y};
  e.pressPosition = e.position;
  return e;
}

TEST_F(DrivingTest, TheDriveInputHandsTheCarTheHoldersClampedValues) {
  MobileInputGet* car = AtHand("hatchback.json");
  gm->EnterCar();
  touch->SetAccelerate(2);
  touch->SetBrake(-1);
  touch->SetEBrake(0.5f);
  touch->SetSteer(-3);
  touch->SetBoost(true);
  Step();
  engine::VehicleController& root = Root(*car);
  EXPECT_EQ(root.accelInput(), 1);
  EXPECT_EQ(root.brakeInput(), 0);
  EXPECT_EQ(root.ebrakeInput(), 0.5f);
  EXPECT_EQ(root.steerInput(), -1);
  EXPECT_TRUE(root.boost);
  EXPECT_EQ(root.yawInput(), 0);  // no tilt outside stunt mode

  // Leaving zeroes throttle and steering; brake, e-brake and boost keep the holder's.
  gm->ExitCar();
  Step();
  EXPECT_EQ(root.accelInput(), 0);
  EXPECT_EQ(root.steerInput(), 0);
  EXPECT_EQ(root.ebrakeInput(), 0.5f);
}

TEST_F(DrivingTest, WithoutAHolderTheDriveInputLeavesTheCarAlone) {
  world.DestroyImmediate(touch);
  MobileInputGet* car = AtHand("hatchback.json");
  Root(*car).SetAccelerate(0.25f);
  car->SetEnabled(true);
  Run(0.1f);
  EXPECT_EQ(Root(*car).accelInput(), 0.25f);
}

TEST_F(DrivingTest, StuntTiltSpinsAndPitchesByTheAccelerometer) {
  MobileInputGet* car = AtHand("sports.json");
  gm->EnterCar();
  gm->ActivateStunts();
  car->flipFactor = 0.8f;
  struct Case {
    Vec3 phone;
    float yaw, pitch;
  } cases[] = {
      {{0, -1, 0}, 0, 0},        // held upright, facing the player
      {{1, 0, 0}, 0.8f, 0},      // tipped fully to the right
      {{-1, 0, 0}, -0.8f, 0},    // and to the left
      {{0, -0.7f, -0.7f}, 0, 0.56f},  // laid back toward flat
  };
  for (const Case& k : cases) {
    engine::Input::SetAcceleration(k.phone);
    Step();
    EXPECT_NEAR(Root(*car).yawInput(), k.yaw, 1e-4f);
    EXPECT_NEAR(Root(*car).pitchInput(), k.pitch, 1e-4f);
  }
}

TEST_F(DrivingTest, TheTwoWheelerHopsOnlyOffTheGroundWithItsBackWheel) {
  MobileInputGet* bike = AtHand("bike.json", {0, 0.8f, 0});
  gm->EnterCar();
  engine::RigidBody& body = *Root(*bike).rigidBody;
  Run(0.5f);
  ASSERT_TRUE(bike->backWheel->grounded);
  ui->MakeCarJump();
  EXPECT_GT(body.velocity.y, 1);  // the impulse lands at once

  // In the air the button does nothing.
  Run(1);
  engine::Transform& t = bike->transform();
  t.SetPosition(t.position() + Vec3(0, 3, 0));
  Step();
  ASSERT_FALSE(bike->backWheel->grounded);
  float before = body.velocity.y;
  bike->Jump();
  EXPECT_FLOAT_EQ(body.velocity.y, before);

  // Nor on a car, which has no back wheel to hop on.
  gm->ExitCar();
  MobileInputGet* car = AtHand("hatchback.json", {10, 1, 0});
  gm->EnterCar();
  Run(0.2f);
  car->Jump();
  EXPECT_LT(std::abs(Root(*car).rigidBody->velocity.y), 0.5f);
}

TEST_F(DrivingTest, TheTwoWheelerRidesStraightOnFullThrottleAndItsHopLiftsItClear) {
  MobileInputGet* bike = AtHand("bike.json", {0, 0.8f, 0});
  gm->EnterCar();
  engine::RigidBody& body = *Root(*bike).rigidBody;
  Run(0.5f);
  const float startY = bike->transform().position().y;
  ui->MakeCarJump();
  float highest = startY;
  for (int i = 0; i < 50; ++i) {
    Step();
    highest = std::max(highest, bike->transform().position().y);
  }
  EXPECT_GT(highest - startY, 0.5f) << "a hop that shows";
  Run(1.5f);  // landed and settled

  const Vec3 heading = bike->transform().forward();
  touch->SetAccelerate(1);
  Run(5);
  const Vec3 now = bike->transform().forward();
  const float turned = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(Vec3(now.x, 0, now.z)),
                                                                  glm::normalize(Vec3(heading.x, 0, heading.z))),
                                                         -1.0f, 1.0f)));
  EXPECT_GT(glm::length(body.velocity), 15) << "up to speed, where a swing would show";
  EXPECT_LT(turned, 5) << "no steering, no turn";
  EXPECT_GT(bike->transform().up().y, 0.95f) << "upright";
}

TEST_F(DrivingTest, APedalIsHeldByAFingerAKeyOrHalfAnAxis) {
  ui->CarControls->SetActive(true);
  Step();
  struct Case {
    const char* name;
    float axis, trigger;
    bool key;
    float expected;
  } cases[] = {
      {"nothing", 0, 0, false, 0},      {"W", 1, 0, false, 1},          {"S, the other half", -1, 0, false, 0},
      {"half a stick", 0.4f, 0, false, 0.4f}, {"a trigger", 0, 0.7f, false, 0.7f}, {"the key", 0, 0, true, 1},
  };
  gas->triggerAxis = "Right Trigger";
  gas->key = "g";
  engine::Input::RegisterAxis("Right Trigger");
  for (const Case& k : cases) {
    engine::Input::SetAxis("Vertical", k.axis);
    engine::Input::SetAxis("Right Trigger", k.trigger);
    engine::Input::SetKey(engine::Key::G, k.key);
    Step();
    EXPECT_FLOAT_EQ(touch->accelerate, k.expected) << k.name;
  }
  engine::Input::SetAxis("Right Trigger", 0);
  engine::Input::SetKey(engine::Key::G, false);

  // A finger (or the mouse) that slides off still holds it until lifted.
  gas->OnPointerDown(Pointer(3, 1100));
  Step();
  EXPECT_EQ(touch->accelerate, 1);
  gas->OnPointerUp(Pointer(3, 200));
  Step();
  EXPECT_EQ(touch->accelerate, 0);

  // Hiding the car controls lets go of a held pedal.
  gas->OnPointerDown(Pointer(-1, 1100));
  Step();
  ui->CarControls->SetActive(false);
  EXPECT_EQ(touch->accelerate, 0);
}

TEST_F(DrivingTest, TheWheelTurnsWithTheDragAndCentresWhenLetGo) {
  auto* wheel = Panel("Wheel", true, ui->CarControls.Get())->AddComponent<TouchSteeringWheel>();
  wheel->onSteer.AddListener([this](float v) { touch->SetSteer(v); });
  ui->CarControls->SetActive(true);
  const float full = wheel->reach * static_cast<float>(engine::Camera::screenHeight());
  wheel->OnPointerDown(Pointer(-1, 300));
  for (auto [dx, expected] : {std::pair{0.5f, 0.5f}, {-0.25f, -0.25f}, {3.0f, 1.0f}, {-9.0f, -1.0f}}) {
    engine::PointerEvent drag = Pointer(-1, 300 + dx * full);
    wheel->OnDrag(drag);
    Step();
    EXPECT_FLOAT_EQ(touch->steer, expected) << dx;
  }
  wheel->OnPointerUp(Pointer(-1, 900));
  Step();
  EXPECT_EQ(touch->steer, 0);
  engine::Input::SetAxis("Horizontal", -1);  // A, or the stick, while no finger is on it
  Step();
  EXPECT_EQ(touch->steer, -1);
  engine::Input::SetAxis("Horizontal", 0);
}

TEST_F(DrivingTest, NamedAxesDriveOnlyTheInputsTheyAreNamedFor) {
  MobileInputGet* car = AtHand("hatchback.json");
  auto* keys = car->GetComponent<BasicInput1>();
  ASSERT_TRUE(keys);
  keys->upshiftButton = keys->downshiftButton = "";
  keys->steerAxis = "Horizontal";
  keys->SetEnabled(true);
  engine::VehicleController& root = Root(*car);
  root.SetAccelerate(0.3f);
  root.SetBrake(0.2f);
  engine::Input::SetAxis("Horizontal", 0.6f);
  Step();
  EXPECT_FLOAT_EQ(root.steerInput(), 0.6f);
  EXPECT_FLOAT_EQ(root.accelInput(), 0.3f);
  EXPECT_FLOAT_EQ(root.brakeInput(), 0.2f);
  EXPECT_FALSE(root.boost);
  engine::Input::SetAxis("Horizontal", 0);
}

}  // namespace
}  // namespace game::test
