#pragma once
// A picture of the town's plan for the docs: roads, blocks, parks and
// buildings seen from above with north up, the spawn, the named places and a
// coordinate grid every 30 m.
#include <vector>

#include "apps/towngen/Plan.h"

namespace towngen {

/// The plan drawn as the bytes of a PNG file; the same plan gives the same bytes.
std::vector<unsigned char> TownMapPng(const TownPlan& plan);

}  // namespace towngen
