#pragma once
// The town's two garages: open-fronted sheds on the grass west of the ring
// road, facing it. A vehicle left inside one and saved is back there at the
// next start.
#include <vector>

#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

/// The garages, as one group of the town.
Json GaragesObject();
/// Tells the shop's inventory (the root object "Shop") which garages the full save stores.
void LinkGarages(Json& shop);
/// Where the garages are, for the map.
std::vector<Marker> GaragePlaces();

}  // namespace towngen
