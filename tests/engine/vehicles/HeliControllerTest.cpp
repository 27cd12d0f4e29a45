// The helicopter's flight: the collective climbs, holds and descends, the
// cyclic and pedals tilt and turn it, nobody at the controls brings it down
// gently, and a blade strike spins it.
#include <cmath>

#include "VehicleFixture.h"
#include "engine/input/Input.h"
#include "engine/vehicles/HeliController.h"

namespace engine::test {

// Flies a helicopter through the static input axes, as a player would, so the input state is
// cleared before and after each test and the joystick axes are registered before a value is set. A
// test builds a machine, sets the sticks and runs frames; stick values stay in force until they
// are set again, also across several flights. The controls have to be switched on in each test
// that wants the sticks to count.
class HeliControllerTest : public VehicleTest {
 protected:
  HeliControllerTest() {
    Input::Reset();
    Input::RegisterJoystickKit();
  }
  ~HeliControllerTest() override { Input::Reset(); }

  /// A 1,500 kg helicopter resting on its skids at `position`, engine off.
  HeliController* Heli(Vec3 position = Vec3(0, 1, 0)) {
    SceneObject* root = world.CreateObject("Heli");
    root->transform().SetPosition(position);
    auto* body = root->AddComponent<RigidBody>();
    body->mass = 1500;
    body->angularDrag = 0.5f;
    auto* box = root->AddComponent<BoxCollider>();
    // The box is 2 high and centred on the root, so a root at y = 1 rests exactly on ground at 0.
    box->size = Vec3(2, 2, 6);
    auto* heli = root->AddComponent<HeliController>();
    // The weight is 1500 * 9.81, about 14,700 N, so full power is roughly twice what hovering
    // takes and leaves room both to climb and to sink.
    heli->maxEngineForce = 30000;
    return heli;
  }

  void Fly(float seconds) {
    // Adding a half rounds to the nearest step count; a plain cast would lose a step whenever the
    // division came out just under a whole number. The input frame begins before the world frame,
    // so the components read the values of the frame they run in.
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) {
      Input::BeginFrame(kStep);
      world.Frame(kStep);
    }
  }
  // Each call writes all four axes, so an argument left out returns that stick to its centre, and
  // Sticks(0) centres everything.
  void Sticks(float collective, float pedal = 0, float roll = 0, float pitch = 0) {
    Input::SetAxis("Vertical2", collective);
    Input::SetAxis("Horizontal2", pedal);
    Input::SetAxis("Horizontal3", roll);
    Input::SetAxis("Vertical3", pitch);
  }
  static float Height(const HeliController& h) { return h.transform().position().y; }
  static float VerticalSpeed(const HeliController& h) { return h.rigidBody->velocity.y; }
};

// The power after one second equals the spool rate, which makes it a rate per second from a cold
// engine.
TEST_F(HeliControllerTest, FullCollectiveSpoolsUpAndClimbs) {
  HeliController* heli = Heli();
  heli->controlsEnabled = true;
  Sticks(1);
  Fly(1);
  EXPECT_NEAR(heli->PowerFraction(), heli->spoolRate, 0.02f) << "the engine spools, it does not jump";
  Fly(4);
  EXPECT_NEAR(heli->PowerFraction(), 1, 1e-4f);
  EXPECT_GT(Height(*heli), 15);
  EXPECT_GT(VerticalSpeed(*heli), 5);
}

TEST_F(HeliControllerTest, TheCollectivesMiddleHoldsTheHeightItReached) {
  HeliController* heli = Heli();
  heli->controlsEnabled = true;
  Sticks(1);
  Fly(4);
  Sticks(0);
  Fly(4);  // the climb is caught
  float reached = Height(*heli);
  EXPECT_GT(reached, 8);
  // Each second is compared with the same starting height, not with the second before, so a slow
  // creep adds up and fails too.
  for (int i = 0; i < 10; ++i) {
    Fly(1);
    EXPECT_NEAR(Height(*heli), reached, 1.0f) << "after " << i + 1 << " s";
  }
  EXPECT_NEAR(VerticalSpeed(*heli), 0, 0.2f);
  // And the bottom of the stick brings it down.
  Sticks(-1);
  Fly(3);
  EXPECT_NEAR(VerticalSpeed(*heli), -heli->descentRate, 1);
  EXPECT_LT(Height(*heli), reached - 10);
}

// The sticks stay deflected after the controls are switched off, so levelling out and sinking at
// the set rate prove that they are really ignored. The force check midway separates a powered
// descent from a fall that happens to have the right speed.
TEST_F(HeliControllerTest, LettingGoOfTheControlsSettlesIntoAGentleDescentAndALanding) {
  HeliController* heli = Heli();
  heli->controlsEnabled = true;
  Sticks(1, 0.5f, 0.5f, 0.5f);
  Fly(5);
  heli->controlsEnabled = false;  // nobody at the controls: the sticks no longer count
  Fly(6);
  EXPECT_NEAR(VerticalSpeed(*heli), -heli->sinkRate, 0.5f);
  EXPECT_GT(heli->engineForce, 0.3f * heli->maxEngineForce) << "a descent, not a fall";
  EXPECT_GT(heli->transform().up().y, 0.99f) << "it levels out";
  Fly(30);
  EXPECT_LT(Height(*heli), 1.2f);
  EXPECT_EQ(heli->engineForce, 0) << "landed, the engine winds down";
}

TEST_F(HeliControllerTest, DisabledControlsIgnoreTheSticks) {
  HeliController* heli = Heli();
  Sticks(1, 1, 1, 1);
  Fly(3);
  EXPECT_EQ(heli->engineForce, 0);
  EXPECT_NEAR(Height(*heli), 1, 0.05f);
  EXPECT_NEAR(math::EulerAngles(heli->transform().rotation()).y, 0, 0.5f);
}

// Each machine first climbs for three seconds so that it can tilt and turn clear of the ground,
// and its drift is measured from there. The counter is raised when the machine is placed, so "case
// 1" in a message is the first row.
TEST_F(HeliControllerTest, CyclicAndPedalsTiltItAlongAndTurnIt) {
  struct Case {
    float pedal, roll, pitch;
    Vec3 drift;      // the way it should move, or 0
    float yawSign;   // the way it should turn, or 0
  };
  const Case cases[] = {
      {0, 0, 1, Vec3(0, 0, 1), 0},    // forward
      {0, 0, -1, Vec3(0, 0, -1), 0},  // back
      {0, 1, 0, Vec3(1, 0, 0), 0},    // right
      {0, -1, 0, Vec3(-1, 0, 0), 0},  // left
      {1, 0, 0, Vec3(0), 1},          // turns right
      {-1, 0, 0, Vec3(0), -1},        // turns left
  };
  int i = 0;
  for (const Case& c : cases) {
    HeliController* heli = Heli(Vec3(static_cast<float>(i++) * 40, 1, 0));
    heli->controlsEnabled = true;
    Sticks(1);
    Fly(3);
    Sticks(0, c.pedal, c.roll, c.pitch);
    Vec3 from = heli->transform().position();
    Fly(3);
    Vec3 moved = heli->transform().position() - from;
    // Only travel over the ground counts; height still changing after the climb must not pass for
    // drift.
    moved.y = 0;
    if (c.drift != Vec3(0)) {
      EXPECT_GT(glm::dot(moved, c.drift), 5) << "case " << i;
      EXPECT_LT(math::Angle(heli->transform().up(), math::kUp), heli->maxTilt + 2) << "case " << i;
    }
    // Wrapping gives a left turn a negative angle, -90 instead of 270, so its product with the
    // sign is positive. This holds as long as the turn stays below 180 degrees.
    float yaw = math::WrapAngle(math::EulerAngles(heli->transform().rotation()).y);
    if (c.yawSign != 0) EXPECT_GT(yaw * c.yawSign, 60) << "case " << i;
    else EXPECT_NEAR(yaw, 0, 3) << "case " << i;
    Sticks(0);
    world.DestroyImmediate(&heli->object());
  }
}

// The push is repeated on 25 steps in a row, like a blade that keeps striking. The pedals are
// centred throughout, so both the spin and its decay come without any stick input.
TEST_F(HeliControllerTest, ATurnImpulseSpinsItAndTheSpinDiesDown) {
  HeliController* heli = Heli();
  heli->controlsEnabled = true;
  Sticks(1);
  Fly(3);
  Sticks(0);
  for (int i = 0; i < 25; ++i) {
    heli->AddTurnImpulse(10);
    Fly(kStep);
  }
  EXPECT_GT(heli->rigidBody->angularVelocity.y, 0.5f);
  Fly(4);
  EXPECT_NEAR(heli->rigidBody->angularVelocity.y, 0, 0.05f);
}

// No frame is run: density and wanted force are read straight from the starting heights. Both
// machines see the same centred sticks, so height alone accounts for the difference in force.
TEST_F(HeliControllerTest, ThinnerAirHighUpLiftsLess) {
  HeliController* low = Heli(Vec3(0, 1, 0));
  HeliController* high = Heli(Vec3(50, 500, 0));
  EXPECT_NEAR(low->AirDensity(), 1, 0.01f);
  EXPECT_NEAR(high->AirDensity(), std::exp(-500 / high->densityHeight), 1e-4f);
  low->controlsEnabled = high->controlsEnabled = true;
  EXPECT_GT(high->TargetForce(), low->TargetForce() * 1.5f) << "holding height up there takes more power";
}

}  // namespace engine::test
