#pragma once
// A district's sub-scene: its blocks' buildings, parks and crates, under a
// root carrying the FirstLoad marker.
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

Json DistrictScene(const TownPlan& plan, const District& district);

}  // namespace towngen
