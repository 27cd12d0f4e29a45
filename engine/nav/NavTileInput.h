#pragma once
// The geometry one tile is baked from, gathered from every source that reaches
// into it (its own square plus a border), in an order that does not depend on
// how the sources were listed, and the hash that names the baked result.
#include <compare>
#include <cstdint>
#include <vector>

#include "engine/nav/NavInputMesh.h"

namespace engine {

struct NavTileKey {
  int x = 0;
  int z = 0;
  friend auto operator<=>(const NavTileKey&, const NavTileKey&) = default;
};

struct NavTileInput {
  NavTileKey key;
  std::vector<float> vertices;        // x, y, z
  std::vector<int> triangles;         // three per triangle
  std::vector<unsigned char> areas;   // Detour area codes (NavDetourArea)
  std::vector<NavVolume> volumes;     // blocking ones first, then painting ones from low to high
  uint64_t hash = 0;

  bool empty() const { return triangles.empty(); }
};

}  // namespace engine
