#pragma once
// An axis-aligned box in world space (colliders, renderers, culling).
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  ///< half the size on each axis

  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& o) const {
    Vec3 d = glm::abs(o.center - center);
    Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  /// Grows the box to take in `p`.
  void Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
};

}  // namespace engine
