#pragma once
// Comparisons of vectors and rotations with readable failure messages.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Math.h"

namespace engine::test {

inline std::string Show(Vec3 v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

inline std::string Show(Quat q) { return "euler " + Show(math::EulerAngles(q)); }

/// Angle in degrees between two rotations; accurate for tiny angles too.
inline double RotationGap(Quat a, Quat b) {
  Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  return 2.0 * std::atan2(v, std::abs(double(d.w))) * 180.0 / 3.14159265358979323846;
}

inline ::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected, double toleranceDegrees = 0.01) {
  double gap = RotationGap(actual, expected);
  if (gap <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Show(actual) << " is " << gap << " degrees from " << Show(expected);
}

/// Each of the three angles equal up to a whole turn.
inline ::testing::AssertionResult SameAngles(Vec3 actual, Vec3 expected, float tolerance = 0.01f) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(math::DeltaAngle(actual[i], expected[i])) > tolerance)
      return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test
