#pragma once
// The particle systems' own random source. Each system has one, seeded from
// its settings, so effects are repeatable and never disturb the draws the
// game makes from engine::Random.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class ParticleRandom {
 public:
  explicit ParticleRandom(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextBits();
  /// Uniform in [0, 1).
  float Value();
  /// Uniform between a and b.
  float Range(float a, float b) { return a + (b - a) * Value(); }
  /// A whole number from a to b, both ends included.
  int Int(int a, int b);
  Vec3 OnUnitSphere();
  Vec2 InsideUnitCircle();

 private:
  uint64_t state_ = 0;
};

}  // namespace engine
