#pragma once
// Fills one block of the plan: a ring of buildings round a courtyard, or a
// fenced park with trees.
#include "apps/towngen/Plan.h"
#include "apps/towngen/Rng.h"

namespace towngen {

/// Rows of buildings along the lot's four sides, one of them a shop with an
/// interior, and a few crates in the courtyard.
void PlanBuildings(Block& block, Rng& rng);
/// Trees on a jittered grid clear of the two paths, fences along the edges
/// with an entrance on each side, and a couple of crates.
void PlanPark(Block& block, Rng& rng);
/// Barrels, cones and bins about the courtyard or park, clear of its crates.
void PlanLooseProps(Block& block, Rng& rng);

}  // namespace towngen
