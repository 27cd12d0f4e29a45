#pragma once
// Street lamps along the road grid, one halfway along every stretch of road
// on alternate sides, by the kerb; their bulbs share the lamp material the
// effects manager lights at night.
#include "apps/towngen/JsonText.h"

namespace towngen {

Json StreetLampsObject();

}  // namespace towngen
