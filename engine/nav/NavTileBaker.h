#pragma once
// Bakes one tile of the navigation mesh with Recast: voxelise the tile's
// geometry, keep what an agent can stand on, block and paint the volumes, and
// turn the walkable surface into Detour polygons. Safe to run on worker threads.
#include <string>
#include <vector>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavTileInput.h"

namespace engine {

class NavTileBaker {
 public:
  /// Detour tile data for the input; empty data when nothing walkable is left.
  /// False with a message when Recast fails.
  static bool Bake(const NavTileInput& input, const NavBuildSettings& settings, std::vector<unsigned char>& data,
                   std::string& error);
};

}  // namespace engine
