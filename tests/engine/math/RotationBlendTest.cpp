/*
 * Checks blending and stepping between rotations by the angle left between result and expectation.
 * Quaternion components aren't compared, since q and -q are the same rotation. The cases cover the
 * short way round, t outside 0..1, even speed and exact arrival.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace engine::test {
namespace {

using namespace engine::math;

Quat Yaw(float degrees) { return AngleAxis(degrees, kUp); }

TEST(RotationBlendTest, SlerpAndLerpGoTheShortestWayAndClampT) {
  struct Case {
    const char* what;
    Quat a, b;
    float t;
    Quat expected;
  } cases[] = {
      {"half of a quarter turn", Yaw(0), Yaw(90), 0.5f, Yaw(45)},
      {"a quarter of a quarter turn", Yaw(0), Yaw(90), 0.25f, Yaw(22.5f)},
      {"across zero", Yaw(10), Yaw(350), 0.5f, Yaw(0)},
      {"negated target quaternion", Yaw(0), -Yaw(90), 0.5f, Yaw(45)},
      {"negated start quaternion", -Yaw(20), Yaw(60), 0.5f, Yaw(40)},
      {"t below 0", Yaw(0), Yaw(90), -1, Yaw(0)},
      {"t above 1", Yaw(0), Yaw(90), 2, Yaw(90)},
      {"pitch and yaw", Euler(0, 0, 0), Euler(60, 0, 0), 0.5f, Euler(30, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameRotation(Slerp(c.a, c.b, c.t), c.expected)) << "Slerp: " << c.what;
    // The normalised blend only matches slerp exactly at the ends and the middle.
    bool exact = c.t <= 0 || c.t >= 0.5f;
    // At a quarter of 90 degrees the normalised blend gives about 21.6 instead of 22.5, hence the
    // one-degree allowance there.
    EXPECT_TRUE(SameRotation(Lerp(c.a, c.b, c.t), c.expected, exact ? 0.01 : 1.0)) << "Lerp: " << c.what;
    EXPECT_NEAR(glm::length(Lerp(c.a, c.b, c.t)), 1.0f, 1e-5f) << c.what;
  }
}

TEST(RotationBlendTest, SlerpKeepsAConstantAngularSpeed) {
  Quat a = Euler(0, 0, 0), b = Euler(0, 160, 0);
  // A wide arc shows uneven speed clearly: at t = 0.1 slerp has turned 16 degrees, a normalised
  // blend only about 12.
  for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) EXPECT_NEAR(RotationGap(a, Slerp(a, b, t)), 160 * t, 0.01) << t;
}

TEST(RotationBlendTest, RotateTowardsStepsByAtMostTheLimitAndLandsExactly) {
  Quat from = Euler(0, 0, 0), to = Euler(0, 100, 0);
  Quat q = from;
  int steps = 0;
  // Ends only on a gap of exactly zero, so the last step must reach the target itself; the cap
  // stops a step that never does.
  while (RotationGap(q, to) > 0 && steps < 100) {
    Quat next = RotateTowards(q, to, 30);
    EXPECT_LE(RotationGap(q, next), 30.01) << "step " << steps;
    q = next;
    ++steps;
  }
  EXPECT_EQ(steps, 4);  // 30, 60, 90, then the last 10
  EXPECT_TRUE(SameRotation(q, to, 0));
  // The short way round, whichever sign the quaternion has.
  EXPECT_TRUE(SameRotation(RotateTowards(Yaw(0), -Yaw(300), 20), Yaw(-20)));
  // 300 degrees one way is 60 the other.
  EXPECT_NEAR(Angle(Yaw(0), -Yaw(300)), 60, 0.01);
}

}  // namespace
}  // namespace engine::test
