// The free camera flies its loop on its own, can be steered with the keys,
// and goes back to the loop when left alone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/controls/BasicCameraInput1.h"
#include "game/controls/CameraControl.h"
#include "game/controls/FreeCamera.h"

namespace game::test {
namespace {

using engine::Input;
using engine::Key;
using engine::Vec3;
namespace math = engine::math;

class FreeCameraTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.1f;

  void SetUp() override {
    engine::Log::SetStderr(false);
    Input::Reset();
    body = world.CreateObject("Camera");
    camera = body->AddComponent<FreeCamera>();
    // A 40 x 20 rectangle, 10 m up: 120 m round.
    camera->path = {{0, 10, 0}, {40, 10, 0}, {40, 10, 20}, {0, 10, 20}};
    camera->speed = 10;
    camera->lookAhead = 10;
    camera->idleResume = 2;
  }
  void TearDown() override { Input::Reset(); }

  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
      Input::BeginFrame(kFrame);
      world.Frame(kFrame);
    }
  }
  Vec3 position() const { return body->transform().position(); }
  static void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }

  engine::World world;
  engine::SceneObject* body = nullptr;
  FreeCamera* camera = nullptr;
};

TEST_F(FreeCameraTest, PointsAlongTheLoopWrapBothWays) {
  EXPECT_FLOAT_EQ(camera->LoopLength(), 120);
  struct Case {
    float distance;
    Vec3 point;
  };
  for (Case c : {Case{0, {0, 10, 0}}, Case{45, {40, 10, 5}}, Case{110, {0, 10, 10}}, Case{125, {5, 10, 0}},
                 Case{-10, {0, 10, 10}}}) {
    SCOPED_TRACE(c.distance);
    ExpectNear(camera->PointAt(c.distance), c.point);
  }
}

TEST_F(FreeCameraTest, FliesTheLoopLookingAheadAndDownAtTheStreets) {
  Run(kFrame);  // starts on the loop, facing along it
  ExpectNear(position(), {1, 10, 0});
  Vec3 forward = body->transform().forward();
  EXPECT_GT(forward.x, 0.5f);
  EXPECT_LT(forward.y, -0.5f);

  for (int i = 0; i < 44; ++i) {  // round the first corner, the horizon level all the way
    Run(kFrame);
    EXPECT_NEAR(body->transform().right().y, 0, 1e-4f);
  }
  EXPECT_GT(body->transform().forward().z, 0.1f);  // turning towards the next side
  ExpectNear(position(), camera->PointAt(camera->travelled));
  EXPECT_NEAR(camera->travelled, 45, 1e-2f);
  Run(12);  // once round: back where it was
  EXPECT_NEAR(camera->travelled, 45, 1e-2f);
  EXPECT_FALSE(camera->manual);
}

TEST_F(FreeCameraTest, KeysSteerItAndTheLoopTakesOverWhenLeftAlone) {
  Run(1);
  float travelled = camera->travelled;
  Vec3 start = position(), forward = body->transform().forward();
  Input::SetKey(Key::W, true);
  Run(1);
  Input::SetKey(Key::W, false);
  EXPECT_TRUE(camera->manual);
  EXPECT_NEAR(math::Distance(position(), start + forward * camera->flySpeed), 0, 1e-2f);
  EXPECT_FLOAT_EQ(camera->travelled, travelled);  // the loop waits

  Run(1.5f);  // left alone, but not long enough
  EXPECT_TRUE(camera->manual);
  Run(0.6f);
  EXPECT_FALSE(camera->manual);
  ExpectNear(position(), camera->PointAt(camera->travelled));

  Input::SetKey(Key::E, true);  // up, then F goes straight back to the loop
  Run(kFrame);
  Input::SetKey(Key::E, false);
  EXPECT_TRUE(camera->manual);
  Input::TapKey(Key::F);
  Run(2 * kFrame);
  EXPECT_FALSE(camera->manual);
}

// Holding the right button, the mouse turns the view; either axis alone is enough.
TEST_F(FreeCameraTest, TheRightButtonHeldTheMouseTurnsTheViewOnEitherAxis) {
  Run(1);
  struct Case {
    float x, y;
    bool turns, pitches;
  } cases[] = {{20, 0, true, false}, {0, 15, false, true}, {10, 10, true, true}};
  Input::SetMouseButton(1, true);
  for (const Case& c : cases) {
    const Vec3 before = math::EulerAngles(body->transform().rotation());
    Input::AddMouseDelta({c.x, c.y});
    Run(kFrame);
    const Vec3 after = math::EulerAngles(body->transform().rotation());
    EXPECT_TRUE(camera->manual) << c.x << "," << c.y;
    EXPECT_EQ(std::abs(math::WrapAngle(after.y - before.y)) > 1, c.turns) << c.x << "," << c.y;
    EXPECT_EQ(std::abs(math::WrapAngle(after.x - before.x)) > 1, c.pitches) << c.x << "," << c.y;
  }
  Input::SetMouseButton(1, false);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST(BasicCameraInputTest, PassesBothItsAxesToTheCameraEachStep) {
  engine::Log::SetStderr(false);
  engine::World world;
  engine::SceneObject* rig = world.CreateObject("CameraRig");
  auto* cam = rig->AddComponent<CameraControl>();
  auto* input = rig->AddComponent<BasicCameraInput1>();
  input->xInputAxis = "Horizontal2";
  input->yInputAxis = "Vertical2";
  engine::Input::Reset();
  for (const char* axis : {"Horizontal2", "Vertical2"}) engine::Input::RegisterAxis(axis);
  engine::Input::SetAxis("Horizontal2", 0.25f);
  engine::Input::SetAxis("Vertical2", -0.5f);
  for (int i = 0; i < 3; ++i) engine::Input::BeginFrame(1 / 30.0f), world.Frame(1 / 30.0f);
  EXPECT_FLOAT_EQ(cam->xInput, 0.25f);
  EXPECT_FLOAT_EQ(cam->yInput, -0.5f);
  engine::Input::Reset();
}

}  // namespace
}  // namespace game::test
