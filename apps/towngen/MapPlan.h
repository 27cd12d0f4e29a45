#pragma once
// The town's plan as data for the game's own map screen: the same roads,
// blocks, buildings and places that the docs' picture shows.
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

/// The plan in metres (x east, z north); rectangles are [x0, z0, x1, z1].
Json MapPlan(const TownPlan& plan);

}  // namespace towngen
