#pragma once
// The generator's own seeded random numbers (splitmix64): the same seed gives
// the same town on every machine and compiler, unlike the standard library's
// distributions.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace towngen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  /// Uniform in [0, 1).
  double Unit();
  /// Uniform in [lo, hi).
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  /// Uniform whole number from lo to hi, both included.
  int Int(int lo, int hi);
  bool Chance(double p) { return Unit() < p; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace towngen
