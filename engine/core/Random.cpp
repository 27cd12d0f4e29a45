/*
 * Draws every random value from one xoshiro256** generator that lives for the whole program.
 * Seeding replaces its state, so each later draw of any kind depends on that seed and on how many
 * draws came before. Whole numbers and points in the sphere or circle are found by rejection, so
 * one call may use several draws.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {

// splitmix64 seeds xoshiro256**: fast, and the same sequence on every platform.
struct Xoshiro {
  uint64_t s[4];
  void Seed(uint64_t seed) {
    for (auto& word : s) {
      uint64_t z = (seed += 0x9e3779b97f4a7c15ull);
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      word = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    // The result and t both need s[1] as it was, so they are taken before the state is mixed.
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

// Built on first use with seed 1, so a run that never calls Random::Seed repeats the same
// sequence.
Xoshiro& Source() {
  static Xoshiro source = [] {
    Xoshiro x;
    x.Seed(1);
    return x;
  }();
  return source;
}

// Uniform in [0, 1): 24 random bits.
float Unit() { return static_cast<float>(Source().Next() >> 40) * (1.0f / 16777216.0f); }

}  // namespace

void Random::Seed(uint64_t seed) { Source().Seed(seed); }
uint64_t Random::NextBits() { return Source().Next(); }

int Random::Int(int a, int b) {
  if (a > b) std::swap(a, b);
  // Widened to 64 bits first, as the full int range has 2^32 values. A die from 1 to 6 has span 6,
  // and r = 9 gives 1 + 9 % 6 = 4.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Source().Next();
  while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

int Random::Index(int count) { return count <= 0 ? 0 : Int(0, count - 1); }

// Dividing by 2^24 - 1 lets the largest draw reach 1, which Unit() never does.
float Random::Value() { return static_cast<float>(Source().Next() >> 40) * (1.0f / 16777215.0f); }

float Random::Float(float a, float b) { return a + (b - a) * Value(); }

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    Vec3 p(Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float len = std::sqrt(glm::dot(p, p));
    // A point almost at the centre is drawn again, since dividing by its tiny length would give a
    // poor direction.
    if (len > 1e-3f) return p / len;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 p(Unit() * 2 - 1, Unit() * 2 - 1);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
