#pragma once
// The edge of the town: a hedge round the solid ground that no one walks
// through, and solid fields beyond it so nothing that gets past falls out of
// the world.
#include "apps/towngen/JsonText.h"

namespace towngen {

Json BoundaryObject();

}  // namespace towngen
