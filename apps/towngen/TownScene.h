#pragma once
// The town scene itself: the ground, roads, pavements and block lots (all the
// walkable ground, so people and traffic always have a mesh), walk targets,
// traffic waypoints, save points, streaming points, turning props, the
// night-only scenery, the main camera, the scene control (boot object and
// district streaming) and the managers.
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

Json TownScene(const TownPlan& plan);

}  // namespace towngen
