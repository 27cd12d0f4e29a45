#pragma once
// The gun shop outside the south of the ring, the property yards outside its
// east, and the shop keeper that sells and saves them.
#include <vector>

#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

/// The shop: display weapons tagged "WPN" with their price labels, the
/// ammunition and grenade boxes on the counter, the shopkeeper's place.
Json GunShop();
/// Three fenced yards, each behind a gate that its dealer opens once paid.
Json PropertyYards();
/// The root object with the shop's `Inventory`, after the managers (the bank
/// must exist when the shop restores the balance).
Json ShopKeeper();
/// The gun shop and the yards, for the map.
std::vector<Marker> ShopPlaces();

}  // namespace towngen
