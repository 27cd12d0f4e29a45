#pragma once
// Writing the generated files into a content folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/towngen/Plan.h"

namespace towngen {

/// The bytes of a file; none when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Writes `text` to `folder`/`relative`, making folders on the way; false
/// with a message on stderr when it cannot. A file that already holds `text`
/// is left alone: builds side by side (release and sanitizer) update one
/// checkout while its tests read it, and a rewrite would cut it short for them.
bool WriteFile(const std::string& folder, const std::string& relative, const std::string& text);

/// Sets the "subScenes" list of the folder's build.json to the districts,
/// leaving the rest of the file as it is; a folder without one gets a
/// build.json holding only that list.
bool WriteSubScenes(const std::string& folder, const std::vector<District>& districts);

/// The text of a "subScenes" list, indented as build.json is.
std::string SubScenesText(const std::vector<District>& districts);

}  // namespace towngen
