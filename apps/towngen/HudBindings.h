#pragma once
// The HUD's buttons that call the town's managers, bound where the town
// holds both the HUD and the managers (the HUD's own file reaches only itself).
#include "apps/towngen/JsonText.h"

namespace towngen {

/// Overrides of the HUD's copy in the town scene.
Json HudBindings();

}  // namespace towngen
