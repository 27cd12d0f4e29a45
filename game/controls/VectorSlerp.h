#pragma once
// Turning one direction toward another along the arc between them.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace game {

/// The direction a share `t` (0 to 1) of the way along the arc from `from` to
/// `to`, its length blended between theirs. Opposite directions turn about
/// the world's up, so a view swings round level.
inline engine::Vec3 SlerpDirection(engine::Vec3 from, engine::Vec3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float la = glm::length(from), lb = glm::length(to);
  if (la < 1e-6f || lb < 1e-6f) return engine::math::Lerp(from, to, t);
  engine::Vec3 a = from / la, b = to / lb;
  float theta = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  if (theta < 1e-4f) return engine::math::Lerp(from, to, t);
  engine::Vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {
    axis = glm::cross(a, engine::Vec3(0, 1, 0));
    axis = glm::length(axis) < 1e-6f ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 1, 0);
  }
  engine::Vec3 dir = engine::math::AngleAxis(glm::degrees(theta * t), glm::normalize(axis)) * a;
  return dir * engine::math::Lerp(la, lb, t);
}

}  // namespace game
