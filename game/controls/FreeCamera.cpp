/*
 * Each frame goes either to the player's steering or to the loop, with steering asked first. Any
 * steering input sets the manual mode, which lasts until F or the idle limit ends it. The loop
 * then goes on from the stored distance, so the position jumps back to the path while the view
 * turns there gradually.
 */
#include "game/controls/FreeCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

using engine::Input;
using engine::Key;
using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

ENGINE_REGISTER(FreeCamera) {
  type.Field("path", &FreeCamera::path)
      .Field("speed", &FreeCamera::speed)
      .Field("lookAhead", &FreeCamera::lookAhead)
      .Field("turnSpeed", &FreeCamera::turnSpeed)
      .Field("flySpeed", &FreeCamera::flySpeed)
      .Field("mouseSensitivity", &FreeCamera::mouseSensitivity)
      .Field("idleResume", &FreeCamera::idleResume)
      .Field("manual", &FreeCamera::manual)
      .Field("travelled", &FreeCamera::travelled);
}

float FreeCamera::LoopLength() const {
  float length = 0;
  // The modulo adds the leg from the last point to the first; a single point gives length 0.
  for (size_t i = 0; i < path.size(); ++i) length += math::Distance(path[i], path[(i + 1) % path.size()]);
  return length;
}

Vec3 FreeCamera::PointAt(float distance) const {
  if (path.empty()) return transform().position();
  float length = LoopLength();
  // A loop without length has just one place to be, and fmod by 0 would give NaN.
  if (length <= 0) return path.front();
  float d = std::fmod(distance, length);
  // fmod keeps the sign, so -5 on a loop of 40 becomes 35.
  if (d < 0) d += length;
  for (size_t i = 0; i < path.size(); ++i) {
    Vec3 a = path[i], b = path[(i + 1) % path.size()];
    float leg = math::Distance(a, b);
    // On a square with sides of 10, distance 25 uses up two legs and lands halfway along the
    // third. Legs of length 0 from repeated points are skipped, avoiding 0 / 0.
    if (d <= leg && leg > 0) return math::Lerp(a, b, d / leg);
    d -= leg;
  }
  // Reached when rounding leaves a tiny rest after the last leg, which ends at the first point.
  return path.front();
}

Vec3 FreeCamera::LookAnglesAt(float distance) const {
  Vec3 here = PointAt(distance), ahead = PointAt(distance + lookAhead);
  ahead.y = 0;
  Vec3 d = ahead - here;
  float level = std::sqrt(d.x * d.x + d.z * d.z);
  if (level < 1e-3f && std::abs(d.y) < 1e-3f) return math::EulerAngles(transform().rotation());
  constexpr float kDegrees = 57.2957795f;
  // Positive pitch looks down: from a height of 20 with the aim 30 away on the level, it is about
  // 33.7 degrees.
  return {-std::atan2(d.y, level) * kDegrees, std::atan2(d.x, d.z) * kDegrees, 0};
}

void FreeCamera::OnStart() {
  if (!path.empty()) Autopilot(0, true);
}

void FreeCamera::OnFrame() {
  // Real time: the view keeps moving while the game is paused or slowed.
  float delta = engine::Time::unscaledDeltaTime();
  if (Steer(delta)) {
    manual = true;
    idle_ = 0;
    return;
  }
  if (manual) {
    idle_ += delta;
    // F only matters in manual mode, and with idleResume at 0 it is the only way back.
    bool resume = Input::GetKeyDown(Key::F) || (idleResume > 0 && idle_ >= idleResume);
    if (!resume) return;
    manual = false;
  }
  if (!path.empty()) Autopilot(delta, false);
}

bool FreeCamera::Steer(float delta) {
  auto axis = [](Key plus, Key minus) {
    return (Input::GetKey(plus) ? 1.0f : 0.0f) - (Input::GetKey(minus) ? 1.0f : 0.0f);
  };
  Vec3 move{axis(Key::D, Key::A), axis(Key::E, Key::Q), axis(Key::W, Key::S)};
  Vec3 mouse{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"), 0};
  bool looking = Input::GetMouseButton(1) && (mouse.x != 0 || mouse.y != 0);
  // Opposite keys cancel out and count as no input, so the idle time keeps running.
  if (move == Vec3(0) && !looking) return false;
  engine::Transform& t = transform();
  if (looking) {
    Vec3 euler = math::EulerAngles(t.rotation());
    // Wrapping comes before the clamp, since a pitch read as 350 would otherwise be cut to 89.
    // Stopping short of 90 keeps the view from tipping over the vertical.
    float pitch = math::Clamp(math::WrapAngle(euler.x) - mouse.y * mouseSensitivity, -89, 89);
    t.SetRotation(math::Euler(pitch, euler.y + mouse.x * mouseSensitivity, 0));
  }
  bool hurry = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  float step = flySpeed * (hurry ? 2.0f : 1.0f) * delta;
  t.SetPosition(t.position() + (t.right() * move.x + math::kUp * move.y + t.forward() * move.z) * step);
  return true;
}

void FreeCamera::Autopilot(float delta, bool snap) {
  // The floor of 1 keeps fmod valid for a loop without length.
  travelled = std::fmod(travelled + speed * delta, std::max(LoopLength(), 1.0f));
  engine::Transform& t = transform();
  t.SetPosition(PointAt(travelled));
  // Pitch and yaw turn on their own, so the horizon stays level through the turns.
  Vec3 target = LookAnglesAt(travelled);
  if (!snap) {
    Vec3 now = math::EulerAngles(t.rotation());
    float step = turnSpeed * delta;
    // DeltaAngle takes the short way round, so 350 to 10 is a turn of 20. At 60 degrees per second
    // a frame of 1/60 s turns at most 1 degree.
    target.x = now.x + math::Clamp(math::DeltaAngle(now.x, target.x), -step, step);
    target.y = now.y + math::Clamp(math::DeltaAngle(now.y, target.y), -step, step);
  }
  t.SetRotation(math::Euler(target.x, target.y, 0));
}

}  // namespace game
