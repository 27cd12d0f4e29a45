/*
 * Each draw advances one 64-bit state and shapes the mixed bits into the wanted form, so results
 * depend only on the seed and the order of calls.
 */
#include "engine/particles/ParticleRandom.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleRandom::Seed(uint64_t seed) { state_ = seed; }

// splitmix64: tiny, fast and good enough for visual effects.
uint64_t ParticleRandom::NextBits() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps 24 bits, which a float holds exactly, so the result can't round up to 1.
float ParticleRandom::Value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>(1ull << 24); }

int ParticleRandom::Int(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a + 1);
  return a + static_cast<int>(NextBits() % span);
}

Vec3 ParticleRandom::OnUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float phi = Range(0.0f, 2.0f * math::kPi);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Vec2 ParticleRandom::InsideUnitCircle() {
  // The square root spreads points evenly by area; without it they would crowd the centre.
  float r = std::sqrt(Value());
  float phi = Range(0.0f, 2.0f * math::kPi);
  return {r * std::cos(phi), r * std::sin(phi)};
}

}  // namespace engine
