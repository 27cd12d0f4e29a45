#pragma once
// An axis-aligned rectangle: its lower-left corner and its size.
#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  /// Edges included.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  /// The overlap of two rectangles (empty, with zero size, when they do not meet).
  Rect Intersect(const Rect& other) const {
    Vec2 lo = glm::max(min(), other.min()), hi = glm::max(lo, glm::min(max(), other.max()));
    return MinMax(lo, hi);
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
