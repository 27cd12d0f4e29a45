#include "apps/towngen/HudBindings.h"

namespace towngen {

Json HudBindings() {
  Json overrides;
  // The slow-motion button starts and stops slow motion as Tab does.
  Json click = Json::array({Json{{"target", "/Managers/FxManager"}, {"component", "FxManager"}, {"method", "SloMoButton"}}});
  overrides["Hud/SlowMoBTN"]["components"] = Json::array({Json{{"type", "Button"}, {"onClick", click}}});
  return overrides;
}

}  // namespace towngen
