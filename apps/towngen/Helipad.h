#pragma once
// The town's helicopter: parked on a pad on the grass north of the ring road,
// east of the lookout, facing east with two crates ahead of it to shoot at,
// and the camera rig that follows it in flight.
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

/// The pad with the helicopter and its target crates, as one group of the town.
Json HelipadObject();
/// The helicopter camera rig, a root object of the town scene, switched off until the helicopter is flown.
Json HeliCamera();
/// Tells the managers' world manager about the helicopter camera (after LinkChaseCamera).
void LinkHeliCamera(Json& managers);
/// Where the pad is, for the map.
Marker HelipadPlace();

}  // namespace towngen
