/*
 * Lists the scene path of each walk target in plan order, so its numbering must match the objects
 * under /Town/WalkTargets.
 */
#include "apps/towngen/Population.h"

#include <string>

#include "apps/towngen/Nodes.h"

namespace towngen {

Json PopulationManager(const TownPlan& plan) {
  Json targets = Json::array();
  for (size_t k = 0; k < plan.walkTargets.size(); ++k)
    targets.push_back("/Town/WalkTargets/" + Numbered("WalkTarget", k));
  Json manager{{"type", "AIManager"}, {"manTargets", targets}};
  return Json{{"components", Json::array({manager})}};
}

}  // namespace towngen
