/*
 * Checks the angle helpers, which work in degrees, and the SmoothDamp functions against tables and
 * simulated frames. SmoothDamp is stepped in a loop, with its velocity variable carried from call
 * to call, because its promises concern the whole path and not just the end point.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace engine::test {
namespace {

using namespace engine::math;

// Turning the axis round turns the sign round. Exactly opposite vectors have a zero cross product
// and so no side of their own; the expected answer is +180.
TEST(AngleTest, SignedAngleIsPositiveForTurningRightAboutUp) {
  struct Case {
    Vec3 from, to, axis;
    float expected;
  } cases[] = {
      {kForward, kRight, kUp, 90},
      {kForward, -kRight, kUp, -90},
      {kForward, -kForward, kUp, 180},
      {kForward, kForward, kUp, 0},
      {kForward, kRight, -kUp, -90},
      {{0, 0, 5}, {3, 0, 3}, kUp, 45},  // lengths do not matter
      {kForward, {0, -1, 1}, kRight, 45},  // pitching down is positive about right
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f) << Show(c.from) << " to " << Show(c.to);
}

// Results lie above -180 and go up to and including 180, so both 0 to 180 and 0 to -180 give +180.
// From 350 to 10 the raw difference of -340 becomes 20 after adding 360.
TEST(AngleTest, DeltaAngleIsTheShortestSignedDifference) {
  struct Case {
    float a, b, expected;
  } cases[] = {
      {0, 90, 90},     {90, 0, -90},    {350, 10, 20},  {10, 350, -20},  {0, 180, 180},
      {0, -180, 180},  {180, 0, 180},   {0, 540, 180},  {720, 0, 0},     {-170, 170, -20},
      {1080, 1090, 10}, {0, 179.5f, 179.5f}, {0, 180.5f, -179.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-3f) << c.a << " to " << c.b;
}

TEST(AngleTest, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    const char* what;
    float from, to, velocity, smoothTime, dt;
  } cases[] = {
      {"upwards", 0, 10, 0, 0.3f, 1 / 60.0f},
      {"downwards", 10, -5, 0, 0.3f, 1 / 60.0f},
      {"moving fast towards the target already", 0, 1, 100, 0.2f, 1 / 60.0f},
      {"long frames", 0, 10, 0, 0.1f, 0.5f},
      {"tiny smooth time", 0, 10, 0, 0, 1 / 60.0f},
  };
  for (const Case& c : cases) {
    float x = c.from, v = c.velocity, last = c.from;
    // Multiplying by the direction lets one pair of checks serve rising and falling cases: a
    // positive result past the target is an overshoot, and a negative step is a move backwards.
    float sign = c.to > c.from ? 1.0f : -1.0f;
    for (int i = 0; i < 600; ++i) {
      x = SmoothDamp(x, c.to, v, c.smoothTime, c.dt);
      ASSERT_LE(sign * (x - c.to), 1e-6f) << c.what << ": overshot at step " << i;
      ASSERT_GE(sign * (x - last), -1e-6f) << c.what << ": went back at step " << i;
      last = x;
    }
    EXPECT_NEAR(x, c.to, 1e-3f) << c.what;
  }
}

TEST(AngleTest, SmoothDampRespectsTheSpeedLimit) {
  float x = 0, v = 0;
  for (int i = 0; i < 10; ++i) {
    float before = x;
    // The target is far away, so the limit decides the step: at most 2 * 0.1 = 0.2 per call.
    x = SmoothDamp(x, 100, v, 0.5f, 0.1f, 2.0f);
    EXPECT_LE(x - before, 2.0f * 0.1f + 1e-4f) << "step " << i;
  }
  // The vector form needs a velocity of its own that starts at zero and is kept between calls.
  Vec3 p(0), pv(0);
  for (int i = 0; i < 600; ++i) p = SmoothDamp(p, Vec3(1, -2, 3), pv, 0.2f, 1 / 60.0f);
  EXPECT_TRUE(VecNear(p, Vec3(1, -2, 3), 1e-3f));
}

}  // namespace
}  // namespace engine::test
