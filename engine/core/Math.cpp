/*
 * Provides rotation, angle, easing and vector helpers on top of glm. Angles are degrees at the
 * interface and radians inside, and angle differences are folded through Repeat360. Lengths too
 * small to divide by lead to a fallback such as zero, identity or the target instead of NaN.
 * Nothing is stored here: the velocity of SmoothDamp belongs to the caller, who must pass the same
 * variable on each step.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = Normalized(axis);
  if (n == Vec3(0)) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

// AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), multiplied
// out: every animated bone turns through here each frame.
Quat Euler(Vec3 d) {
  // Half angles, because a quaternion holds the sine and cosine of half the turn.
  Vec3 h = d * (kDeg2Rad * 0.5f);
  float cy = std::cos(h.y), sy = std::sin(h.y);
  float cx = std::cos(h.x), sx = std::sin(h.x);
  float cz = std::cos(h.z), sz = std::sin(h.z);
  return Quat(cy * cx * cz + sy * sx * sz, cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
              cy * cx * sz - sy * sx * cz);
}

Vec3 EulerAngles(Quat q) {
  // Rotation matrix of yaw * pitch * roll: m[2][1] = -sin(pitch) (column-major glm).
  q = glm::normalize(q);
  glm::mat3 m = glm::mat3_cast(q);
  // Rounding can push the entry just past 1, where asin gives NaN.
  float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  // Near a pitch of 90 degrees, from about 89.7, both arguments of each atan2 below shrink towards
  // 0 and yaw and roll can no longer be told apart.
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything into yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return Vec3(Repeat360(pitch * kRad2Deg), Repeat360(yaw * kRad2Deg), Repeat360(roll * kRad2Deg));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = Normalized(forward);
  if (f == Vec3(0)) return Identity();
  Vec3 r = glm::cross(up, f);
  // A zero up vector ends here too. The test on f.y picks an axis that is not parallel to f.
  if (glm::dot(r, r) < 1e-12f) {
    // Forward parallel to up: pick any right vector.
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat Lerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
  if (glm::dot(a, b) < 0) b = -b;
  Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(q);
}

Quat Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // At 90 degrees apart with a limit of 30, t is 1/3 and the result has turned 30 degrees.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(Quat a, Quat b) {
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // acos is unreliable this close to 1, so angles below about 0.16 degrees count as 0;
  // RotateTowards then snaps to its target.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

float Angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float angle = Angle(from, to);
  // Parallel vectors have a zero cross product and keep the plus sign.
  float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
  return angle * sign;
}

float Repeat360(float degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 on the next line.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r = 0;
  // Tiny negative rounding shows as 360; fold it to 0.
  if (r > 359.9999f) r = 0;
  return r;
}

float WrapAngle(float degrees) {
  float r = Repeat360(degrees);
  // The result lies above -180 and up to 180: 270 becomes -90, while 180 stays.
  return r > 180.0f ? r - 360.0f : r;
}

float DeltaAngle(float a, float b) { return WrapAngle(b - a); }

float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
// Goes the short way and does not fold the result: from 350 to 10 the difference is 20, so halfway
// gives 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = Magnitude(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

float InverseLerp(float a, float b, float v) {
  // Also works with a above b: for 10, 0 and 2.5 it gives -7.5 / -10 = 0.75.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without a call to exp: x = 1 gives 1 / 2.715, about 0.368. It stays between
  // 0 and 1 for any positive x, so a long frame does not blow up.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float maxChange = maxSpeed * smoothTime;
  // Limits speed by shortening the distance that is damped: at a maxSpeed of 10 and a smoothTime
  // of 0.5, at most 5 units count.
  float change = std::clamp(current - target, -maxChange, maxChange);
  float limitedTarget = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = limitedTarget + (change + temp) * exp;
  // Do not overshoot the original target.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = deltaTime > 0 ? (output - target) / deltaTime : 0.0f;
  }
  return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  Vec3 out;
  // Each axis is damped alone, so maxSpeed holds per axis and not for the combined length.
  for (int i = 0; i < 3; ++i)
    out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
  return out;
}

float Magnitude(Vec3 v) { return std::sqrt(glm::dot(v, v)); }
float Distance(Vec3 a, Vec3 b) { return Magnitude(a - b); }

Vec3 Normalized(Vec3 v) {
  float len = Magnitude(v);
  // AngleAxis and LookRotation rely on this exact zero to detect a missing direction.
  return len > 1e-5f ? v / len : Vec3(0);
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float len = Magnitude(v);
  return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

Vec3 Project(Vec3 v, Vec3 onNormal) {
  float sq = glm::dot(onNormal, onNormal);
  return sq < 1e-15f ? Vec3(0) : onNormal * (glm::dot(v, onNormal) / sq);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

bool Approximately(float a, float b, float epsilon) { return std::abs(a - b) <= epsilon; }

}  // namespace engine::math
