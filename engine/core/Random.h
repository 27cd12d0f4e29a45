#pragma once
// The one seedable random source of the game.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  /// A whole number from a to b, both ends included.
  static int Int(int a, int b);
  /// A float uniform between a and b.
  static float Float(float a, float b);
  /// A float uniform in [0, 1].
  static float Value();
  /// An index uniform in [0, count); 0 for an empty range.
  static int Index(int count);
  template <class T>
  static const T& Element(const std::vector<T>& items) {
    return items[static_cast<size_t>(Index(static_cast<int>(items.size())))];
  }
  static Vec3 InsideUnitSphere();
  static Vec3 OnUnitSphere();
  static Vec2 InsideUnitCircle();
  static uint64_t NextBits();
};

}  // namespace engine
