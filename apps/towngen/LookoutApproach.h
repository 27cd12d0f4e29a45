#pragma once
// The way up the lookout from the street: a paved path from the ring's
// pavement to the foot of the ramp, and the ramp's solid underside, so that
// no one walks under the ramp or fails to find where it starts.
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

namespace lookout {
/// The platform's height, the ramp's run along x (it climbs eastward to the
/// tower's west face), the tower's side and its centre's z.
inline constexpr double kTop = 12, kRun = 24, kSide = 6, kZ = layout::kLookoutZ;
inline constexpr double kRampWidth = 3;
/// Where the ramp's surface meets the ground.
inline constexpr double kFootX = -kSide / 2 - kRun;
}  // namespace lookout

Json LookoutApproach();

}  // namespace towngen
