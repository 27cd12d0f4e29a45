#pragma once
// The picture the game's map screen and mini-map show: the town's ground,
// roads, blocks, parks, trees, buildings and save points from above, north
// up, edge to edge (the ground's 300 m on each side), without the docs'
// grid and labels. The game places it by the ground's size.
#include <vector>

#include "apps/towngen/Plan.h"

namespace towngen {

/// The content path the picture is written to.
inline constexpr const char* kGameMapPath = "textures/map/town.png";

/// The picture as the bytes of a PNG file; the same plan gives the same bytes.
std::vector<unsigned char> GameMapPng(const TownPlan& plan);

}  // namespace towngen
