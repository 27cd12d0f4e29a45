#pragma once
// The town's driving: the parked vehicles the player finds (some by the
// spawn), the ramps to jump from, the fences and trees along a road to crash
// through, and the chase camera rig the world manager points at the car driven.
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

/// The parked vehicles (content/town/parked.json), ramps and roadside fences
/// and trees, as one group of the town.
Json VehiclesObject(const TownPlan& plan);
/// The chase camera rig, a root object of the town scene, switched off until a car is driven.
Json ChaseCamera();
/// Tells the managers' world manager about the chase camera.
void LinkChaseCamera(Json& managers);

}  // namespace towngen
