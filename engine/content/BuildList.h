#pragma once
// The scenes the game is built from, read from content/build.json:
//
//   {"scenes":    [{"name": "Start", "file": "scenes/start.json"}, ...],     by index 0, 1, ...
//    "subScenes": [{"name": "DistrictNorth", "file": "scenes/town/north.json"}, ...]}
//
// A scene is known by its entry's name; sub-scenes (the town's districts,
// added to the running town) have no index.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BuildEntry {
  std::string name;
  std::string file;
  int buildIndex = -1;  // -1 for sub-scenes
};

class BuildList {
 public:
  /// The build list of the current content folder, read on first use (and again
  /// after the folder changes). Every problem is logged; a missing or malformed
  /// file gives an empty list, a bad or repeated entry is left out.
  static const BuildList& Current();
  /// Reads content/build.json again.
  static void Reload();

  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  const std::vector<BuildEntry>& scenes() const { return scenes_; }
  const std::vector<BuildEntry>& subScenes() const { return subScenes_; }
  std::optional<BuildEntry> ByIndex(int index) const;
  /// A numbered scene or a sub-scene by name.
  std::optional<BuildEntry> ByName(std::string_view name) const;

 private:
  void Read();

  std::vector<BuildEntry> scenes_;
  std::vector<BuildEntry> subScenes_;
  int generation_ = -1;
};

}  // namespace engine
