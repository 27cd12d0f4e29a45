#pragma once
// Vectors and rotations of the engine. y up, z forward, x right; positive pitch
// (about x) looks down, positive yaw (about y) turns right. Euler angles (x, y, z)
// build a rotation as yaw * pitch * roll, roll applied first; angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour with components 0..1 (alpha last).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

/// Identity rotation (glm's quat constructor takes w first).
inline Quat Identity() { return Quat(1, 0, 0, 0); }
/// Rotation of `degrees` about `axis` (need not be normalised).
Quat AngleAxis(float degrees, Vec3 axis);
/// Rotation from Euler angles in degrees: yaw (y) * pitch (x) * roll (z).
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
/// Euler angles of a rotation, each in [0, 360).
Vec3 EulerAngles(Quat q);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
/// Normalised linear blend of two rotations (shortest way round); t clamped to [0, 1].
Quat Lerp(Quat a, Quat b, float t);
/// Spherical blend of two rotations (shortest way round); t clamped to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
/// Turns `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
/// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);
/// Unsigned angle in degrees between two directions.
float Angle(Vec3 a, Vec3 b);
/// Angle in degrees from `from` to `to` about `axis`, signed (-180, 180].
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
/// Wraps an angle into (-180, 180].
float WrapAngle(float degrees);
/// Wraps an angle into [0, 360).
float Repeat360(float degrees);
/// Shortest difference from `a` to `b` in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float InverseLerp(float a, float b, float v);
/// Critically damped approach of `current` to `target` (game-style smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
/// Normalised vector, or zero for a (near) zero vector.
Vec3 Normalized(Vec3 v);
float Magnitude(Vec3 v);
float Distance(Vec3 a, Vec3 b);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 Project(Vec3 v, Vec3 onNormal);
bool Approximately(float a, float b, float epsilon = 1e-5f);

}  // namespace math
}  // namespace engine
