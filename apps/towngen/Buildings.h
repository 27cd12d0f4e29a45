#pragma once
// Buildings as object trees: a solid block with roof, entrance and window
// bands, or a hollow shop with a swinging door and an interior zone.
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

Json BuildingObject(const Building& building);

}  // namespace towngen
