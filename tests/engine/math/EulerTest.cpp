/*
 * Pins down the rotation conventions: which way positive angles turn, the order in which the three
 * are applied, how a rotation reads back as angles, and how LookRotation builds one from
 * directions. Angles are in degrees, given as pitch, yaw and roll in x, y and z. Rotations are
 * compared as rotations where possible, because different angle triples can describe the same one.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace engine::test {
namespace {

using namespace engine::math;

const Vec3 kDown{0, -1, 0};
const Vec3 kLeft{-1, 0, 0};
const Vec3 kBack{0, 0, -1};

TEST(EulerTest, AxesFollowTheLeftHandedConventions) {
  struct Case {
    const char* what;
    Vec3 euler;
    Vec3 axis;
    Vec3 expected;
  } cases[] = {
      {"positive yaw turns right", {0, 90, 0}, kForward, kRight},
      {"negative yaw turns left", {0, -90, 0}, kForward, kLeft},
      {"positive pitch looks down", {90, 0, 0}, kForward, kDown},
      {"negative pitch looks up", {-90, 0, 0}, kForward, kUp},
      {"positive roll tips up to the left", {0, 0, 90}, kUp, kLeft},
      {"half a turn of yaw looks back", {0, 180, 0}, kForward, kBack},
      // Pitch is applied before yaw: looking down, then turning right.
      {"pitch then yaw", {30, 90, 0}, kForward, {0.8660254f, -0.5f, 0}},
      // Roll is applied first: right rolls to up, then pitch tips up to forward.
      {"roll then pitch", {90, 0, 90}, kRight, kForward},
      {"roll then yaw", {0, 90, 90}, kRight, kUp},
  };
  // Traced for "pitch then yaw": 30 degrees of pitch takes forward to (0, -0.5, 0.866), and 90
  // degrees of yaw then swings its z part onto x, giving (0.866, -0.5, 0). The other order would
  // give a different vector.
  for (const Case& c : cases) EXPECT_TRUE(VecNear(Euler(c.euler) * c.axis, c.expected)) << c.what;
}

TEST(EulerTest, EulerIsYawTimesPitchTimesRoll) {
  // In a quaternion product the right-hand factor acts first, so roll is applied first, then
  // pitch, then yaw.
  Quat yaw = AngleAxis(40, kUp), pitch = AngleAxis(25, kRight), roll = AngleAxis(-70, kForward);
  EXPECT_TRUE(SameRotation(Euler(25, 40, -70), yaw * pitch * roll));
  EXPECT_TRUE(SameRotation(Euler(Vec3(25, 40, -70)), Euler(25, 40, -70)));
}

TEST(EulerTest, AnglesReadBackInRangeAndRebuildTheSameRotation) {
  // -1 can serve as the marker because a valid reading is never negative.
  constexpr float kAny = -1;  // the reading may be any equivalent triple
  struct Case {
    Vec3 in;
    Vec3 expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 0, 0}, {30, 0, 0}},
      {{0, 45, 0}, {0, 45, 0}},
      {{0, 0, 60}, {0, 0, 60}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, -45, -10}, {330, 315, 350}},
      {{45, 400, -370}, {45, 40, 350}},
      {{-89.5f, 170, -120}, {270.5f, 170, 240}},
      {{89.5f, 10, 40}, {89.5f, 10, 40}},
      {{0, 720, 0}, {0, 0, 0}},
      {{0, -0.001f, 0}, {0, 359.999f, 0}},
      // Pitch beyond 90 reads back the other way round.
      {{120, 0, 0}, {60, 180, 180}},
      {{180, 0, 0}, {0, 180, 180}},
      {{270, 0, 0}, {270, 0, 0}},
      // Gimbal lock: with pitch at +-90 roll and yaw share one axis; yaw takes all.
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{90, -30, 0}, {90, 330, 0}},
      {{89.999f, 50, 10}, {kAny, kAny, kAny}},
  };
  // At a pitch of 90 the roll is subtracted from the yaw, so (90, 30, 20) reads 30 - 20 = 10. At
  // -90 the two add up to 50, and the pitch reads as 270.
  for (const Case& c : cases) {
    Vec3 out = EulerAngles(Euler(c.in));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f) << Show(c.in);
      // 360 itself is excluded. Adding 360 to a tiny negative angle can round to exactly 360 in
      // float, and that has to read as 0.
      EXPECT_LT(out[i], 360.0f) << Show(c.in);
    }
    // Checked for all cases, including those near gimbal lock where the single angles are left
    // open, since rebuilding the rotation is what must hold.
    EXPECT_TRUE(SameRotation(Euler(out), Euler(c.in), 0.05)) << Show(c.in);
    if (c.expected.x != kAny) {
      EXPECT_TRUE(SameAngles(out, c.expected, 0.02f)) << Show(c.in);
    }
  }
}

TEST(EulerTest, LookRotationPointsForwardWithUpAsCloseAsPossible) {
  struct Case {
    Vec3 forward;
    Vec3 up;
    Vec3 euler;
  } cases[] = {
      {{0, 0, 1}, kUp, {0, 0, 0}},
      {{1, 0, 0}, kUp, {0, 90, 0}},
      {{0, 0, -3}, kUp, {0, 180, 0}},
      {{1, -1, 0}, kUp, {45, 90, 0}},
      {{0, 1, 1}, kUp, {315, 0, 0}},
      {{0, 0, 1}, kRight, {0, 0, 270}},
      {{0, 0, 1}, {0, 1, 1}, {0, 0, 0}},  // up need not be square to forward
  };
  // The inputs need not have unit length, as (0, 0, -3) shows. With up given as right, the roll is
  // 270, that is -90, because positive roll tips up to the left.
  for (const Case& c : cases) {
    Quat q = LookRotation(c.forward, c.up);
    EXPECT_TRUE(SameRotation(q, Euler(c.euler))) << Show(c.forward) << " up " << Show(c.up);
    EXPECT_TRUE(VecNear(q * kForward, glm::normalize(c.forward)));
  }
}

TEST(EulerTest, LookRotationStraightUpOrDownOrAtNothingStaysUsable) {
  // Here forward is parallel to the usual up direction, so up cannot settle the roll. Only the
  // direction and the unit length are checked, and the roll is left open.
  for (Vec3 f : {Vec3(0, 1, 0), Vec3(0, -2, 0)}) {
    Quat q = LookRotation(f);
    EXPECT_TRUE(VecNear(q * kForward, glm::normalize(f))) << Show(f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  }
  // A zero vector has no direction to normalize, so the result must be the identity and not NaN.
  EXPECT_TRUE(SameRotation(LookRotation(Vec3(0)), Identity()));
}

}  // namespace
}  // namespace engine::test
