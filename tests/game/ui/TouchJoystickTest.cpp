/*
 * Feeds finger events straight to a TouchJoystick and reads the result as the Horizontal and
 * Vertical input axes. The finger that pressed first owns the stick until it lifts, and its offset
 * from the pressing point sets the axes. Each reading begins a new input frame first.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/ui/TouchJoystick.h"

namespace game::test {
namespace {

engine::PointerEvent At(int id, float x, float y) {
  engine::PointerEvent e;
  e.pointerId = id;
  e.position = {x, y};
  return e;
}

TEST(TouchJoystickTest, TheFingerDrivesBothAxesUpToFullAndLiftingCentres) {
  engine::Log::SetStderr(false);
  engine::Input::Reset();
  // The screen size is static state, so the old one is kept here and put back at the end.
  const int width = engine::Camera::screenWidth(), height = engine::Camera::screenHeight();
  engine::Camera::SetScreenSize(1000, 500);  // full deflection at 0.12 * 500 = 60 px
  engine::World world;
  auto* stick = world.CreateObject("Stick")->AddComponent<TouchJoystick>();
  EXPECT_TRUE(engine::Input::IsAxisRegistered("Horizontal"));
  auto axes = [] {
    engine::Input::BeginFrame(1 / 60.0f);
    return engine::Vec2(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
  };
  stick->OnPointerDown(At(0, 100, 100));
  EXPECT_EQ(axes(), engine::Vec2(0, 0));
  // 30 px of the 60 px reach gives 0.5.
  stick->OnDrag(At(0, 130, 100));
  EXPECT_NEAR(axes().x, 0.5f, 1e-5f);
  stick->OnPointerDown(At(1, 400, 100));  // a second finger does not take the stick
  stick->OnDrag(At(1, 400, 400));
  EXPECT_NEAR(axes().y, 0, 1e-5f);
  // 300 px up would be 5 times the reach.
  stick->OnDrag(At(0, 100, 400));  // far beyond the reach: clamped to length 1
  engine::Vec2 full = axes();
  EXPECT_NEAR(full.x, 0, 1e-5f);
  EXPECT_NEAR(full.y, 1, 1e-5f);
  stick->OnPointerUp(At(1, 400, 400));  // the other finger's lift changes nothing
  EXPECT_NEAR(axes().y, 1, 1e-5f);
  stick->OnPointerUp(At(0, 100, 400));
  EXPECT_EQ(axes(), engine::Vec2(0, 0));
  engine::Input::Reset();
  engine::Camera::SetScreenSize(width, height);
}

}  // namespace
}  // namespace game::test
