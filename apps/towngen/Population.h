#pragma once
// The population manager's ties to the town: the walk targets people walk
// between (and where walkers and police appear).
#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

/// The override of Managers/AIManager for this town.
Json PopulationManager(const TownPlan& plan);

}  // namespace towngen
