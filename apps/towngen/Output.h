#pragma once
// Writing the generated files into a content folder.
#include <string>
#include <vector>

#include "apps/towngen/Plan.h"

namespace towngen {

/// Writes `text` to `folder`/`relative`, making folders on the way; false
/// with a message on stderr when it cannot.
bool WriteFile(const std::string& folder, const std::string& relative, const std::string& text);

/// Sets the "subScenes" list of the folder's build.json to the districts,
/// leaving the rest of the file as it is; a folder without one gets a
/// build.json holding only that list.
bool WriteSubScenes(const std::string& folder, const std::vector<District>& districts);

/// The text of a "subScenes" list, indented as build.json is.
std::string SubScenesText(const std::vector<District>& districts);

}  // namespace towngen
