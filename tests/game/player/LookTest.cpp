// The view turning from touch drags: the joystick third of the screen, the
// pitch limits with the weapon's recoil, smoothing and the stored sensitivity.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "game/economy/ProgressManager.h"
#include "game/player/Look.h"

namespace game::test {
namespace {

using engine::Input;

class LookTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 60.0f;

  LookTest() {
    engine::Log::SetStderr(false);
    Input::Reset();
    engine::Screen::SetSize(1080, 1920);
    body = world.CreateObject("Player");
    engine::SceneObject* eyes = world.CreateObject("Eyes");
    eyes->transform().SetParent(&body->transform(), false);
    look = eyes->AddComponent<Look>();
  }
  ~LookTest() override { Input::Reset(); }

  /// One frame, with the input fed since the last one.
  void Step() {
    Input::BeginFrame(kFrame);
    world.Frame(kFrame);
  }

  /// One frame in which finger 0 is put down at (x, y), then one in which it moves by (dx, dy).
  void Drag(float x, float y, float dx, float dy) {
    Input::TouchDown(0, x, y);
    Step();
    Input::TouchMove(0, x + dx, y + dy);
    Step();
    Input::TouchUp(0, x + dx, y + dy);
    Step();
  }

  engine::World world;
  engine::SceneObject* body = nullptr;
  Look* look = nullptr;
};

TEST_F(LookTest, DragsOnTheJoystickThirdAreIgnored) {
  Step();
  Drag(360, 500, 0, -30);  // 1080 / 3 = 360 is still the joystick's
  EXPECT_FLOAT_EQ(look->pitch, 0);
  Drag(361, 500, 0, -30);
  EXPECT_FLOAT_EQ(look->pitch, 30 * 10 * kFrame);  // dragging down looks down
}

TEST_F(LookTest, MovingTouchesAddUpAndStillOnesDoNot) {
  Step();
  Input::TouchDown(0, 600, 500);
  Input::TouchDown(1, 900, 500);
  Input::TouchDown(2, 800, 800);
  Step();
  Input::TouchMove(0, 612, 500);
  Input::TouchMove(1, 918, 500);
  Step();
  EXPECT_FLOAT_EQ(look->yaw, (12 + 18) * 10 * kFrame);
  EXPECT_FLOAT_EQ(look->pitch, 0);
}

// A drag turns the view by its length whatever the frame rate: four drags of
// 225 pixels, each at another frame length, turn four times as far as one,
// and the same four back return the view to the start.
TEST_F(LookTest, TheSameDragTurnsAlikeAtAnyFrameRate) {
  Step();
  float turned[4] = {};
  const float frames[] = {1 / 30.0f, 1 / 60.0f, 1 / 144.0f, 0.1f};
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4; ++i) {
      float before = look->yaw, dx = pass == 0 ? 225.0f : -225.0f;
      Input::TouchDown(0, 600, 500);
      Input::BeginFrame(frames[i]);
      world.Frame(frames[i]);
      for (int part = 1; part <= 5; ++part) {  // the drag arrives over several frames
        Input::TouchMove(0, 600 + dx * static_cast<float>(part) / 5, 500);
        Input::BeginFrame(frames[i]);
        world.Frame(frames[i]);
      }
      Input::TouchUp(0, 600 + dx, 500);
      Step();
      if (pass == 0) turned[i] = look->yaw - before;
    }
  }
  for (float t : turned) EXPECT_NEAR(t, 225 * 10 * kFrame, 1e-3f);
  EXPECT_NEAR(look->yaw, 0, 1e-3f);
}

TEST_F(LookTest, PitchStopsAtSeventyAndRecoilKicksPastIt) {
  Step();
  Drag(700, 100, 0, 1500);  // far up
  EXPECT_FLOAT_EQ(look->pitch, -70);
  look->SetRecoil(5);
  Step();
  EXPECT_FLOAT_EQ(look->pitch, -75);
  look->SetRecoil(0);
  Step();
  EXPECT_FLOAT_EQ(look->pitch, -70);
  Drag(700, 1800, 0, -3000);  // far down
  EXPECT_FLOAT_EQ(look->pitch, 70);
}

TEST_F(LookTest, CameraPitchesAndBodyTurnsTowardTheWantedView) {
  Step();
  look->pitch = 20;
  look->SetYaw(90);
  for (int i = 0; i < 120; ++i) Step();
  engine::Vec3 camera = engine::math::EulerAngles(look->transform().localRotation());
  engine::Vec3 turned = body->transform().eulerAngles();
  EXPECT_NEAR(look->fPitch, 20, 0.01f);
  EXPECT_NEAR(camera.x, 20, 0.1f);
  EXPECT_NEAR(camera.y, 0, 0.1f);
  EXPECT_NEAR(turned.y, 90, 0.1f);
  EXPECT_NEAR(turned.x, 0, 0.1f);
}

TEST(LookStart, StartsFromTheBodysYawAndTheStoredSensitivity) {
  engine::Log::SetStderr(false);
  engine::World world;
  world.CreateObject("Progress")->AddComponent<ProgressManager>()->sensitivity = 14;
  engine::SceneObject* body = world.CreateObject("Player");
  body->transform().SetRotation(engine::math::Euler(0, 30, 0));
  engine::SceneObject* eyes = world.CreateObject("Eyes");
  eyes->transform().SetParent(&body->transform(), false);
  Look* look = eyes->AddComponent<Look>();
  world.Frame(1 / 60.0f);
  EXPECT_NEAR(look->yaw, 30, 1e-3f);
  EXPECT_FLOAT_EQ(look->iniSensitivity, 14);
  look->SetAiming(true);
  EXPECT_FLOAT_EQ(look->Sensitivity(), 7);
  look->ResetSensitivity();
  EXPECT_FLOAT_EQ(look->Sensitivity(), 14);
}

}  // namespace
}  // namespace game::test
