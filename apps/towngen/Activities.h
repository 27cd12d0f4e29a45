#pragma once
// The town's activities: the basketball court in the south-east park, the golf
// green in the north-west park, the ferris wheel on the grass west of the
// ring, the jump-scare figures that roam at night, and the aeroplane.
#include "apps/towngen/Geometry.h"
#include "apps/towngen/JsonText.h"

namespace towngen {

struct TownPlan;

/// Clears the park trees and props where the court and the green go.
void PlanActivities(TownPlan& plan);
/// The group of scenery and mini-game sets, under /Town/Activities.
Json ActivitiesObject(const TownPlan& plan);
/// The HUD's mini-game stations and the clicks of its ferris-wheel buttons, on the HUD's copy.
void BindActivityHud(Json& hud);
/// The world manager's ferris-wheel camera.
void LinkFerrisWheelCamera(Json& managers);

/// Where the court's thrower and the golf tee stand, for tests and the tour.
V3 CourtThrowerSpot(const TownPlan& plan);
V3 GolfTeeSpot(const TownPlan& plan);

}  // namespace towngen
