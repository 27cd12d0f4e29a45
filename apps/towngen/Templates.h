#pragma once
// The object templates the town is furnished with (trees, fences, crates,
// save points, windmills, turning signs), as content path and object tree.
#include <string>
#include <utility>
#include <vector>

#include "apps/towngen/JsonText.h"

namespace towngen {

namespace templates {
inline constexpr const char* kTree = "templates/town/tree.json";
inline constexpr const char* kFence = "templates/town/fence.json";
inline constexpr const char* kCrate = "templates/town/crate.json";
inline constexpr const char* kBarrel = "templates/town/barrel.json";
inline constexpr const char* kCone = "templates/town/cone.json";
inline constexpr const char* kBin = "templates/town/bin.json";
/// Made by hand: the cash pickup the world manager also drops for the dead.
inline constexpr const char* kCash = "templates/props/cash.json";
inline constexpr const char* kSavePoint = "templates/town/savepoint.json";
inline constexpr const char* kWindmill = "templates/town/windmill.json";
inline constexpr const char* kSign = "templates/town/sign.json";
/// Made by the managers' own authors; the town only places it.
inline constexpr const char* kManagers = "templates/town/managers.json";
// Heights of the templates' roots above the ground they stand on.
inline constexpr double kFenceLift = 0.55;
}  // namespace templates

std::vector<std::pair<std::string, Json>> TownTemplates();

}  // namespace towngen
