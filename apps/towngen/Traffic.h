#pragma once
// The town's traffic: the waypoint loop, the pace cars and spawn points of
// traffic, the light cars and the parked cars, the billboards and the
// camera's draw distances by render layer.

#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

/// The loop's waypoints, clockwise in the right-hand lane round the middle
/// and southern blocks, turning right at four junctions.
void PlanTrafficLoop(TownPlan& plan);
/// Town/Traffic: pace cars, spawn points, billboards and draw distances.
Json TrafficObject(const TownPlan& plan);
/// AIManager.carTargets: the waypoints in order, and the first once more,
/// which closes the loop (the last entry is never driven to).
Json CarTargets(const TownPlan& plan);

}  // namespace towngen
