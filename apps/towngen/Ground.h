#pragma once
// The walkable ground of the town: grass, the road grid with its junctions,
// centre lines and crossings, the block slabs with their lots and the ring's
// outer pavement.
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

Json GroundObject();
Json RoadsObject();
Json CrossingsObject();
Json BlocksObject(const TownPlan& plan);
Json OuterPavementObject();

}  // namespace towngen
