/*
 * Derives every draw from one 64-bit state, so the order of calls fixes the results.
 */
#include "apps/towngen/Rng.h"

namespace towngen {

std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

double Rng::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

int Rng::Int(int lo, int hi) {
  // A range of one value or none returns `lo` without advancing the state.
  if (hi <= lo) return lo;
  auto span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

}  // namespace towngen
