#pragma once
// What the town places from lines of content rather than from its plan: the
// vehicles parked for the player (content/town/parked.json) and the render
// layer each kind of object is drawn on (content/town/draw_layers.json).
#include <string>
#include <vector>

#include "apps/towngen/Geometry.h"

namespace towngen {

struct ParkedVehicle {
  std::string name;
  std::string templatePath;  // a vehicle template, relative to the content folder
  V3 position;
  double yaw = 0;
};

/// Puts on `layer` the copies of a generated template, or else the objects
/// whose names start with `namePrefix`.
struct DrawLayer {
  std::string templatePath, namePrefix;
  int layer = 0;
};

struct Placements {
  std::vector<ParkedVehicle> parked;
  std::vector<DrawLayer> drawLayers;
};

/// The placement files, relative to the content folder.
inline constexpr const char* kParkedFile = "town/parked.json";
inline constexpr const char* kDrawLayersFile = "town/draw_layers.json";

/// Reads the placement files of `contentDir`. Every bad line adds an error to
/// `errors` naming the file, the entry and what is wrong; `templates` are the
/// template paths the generator writes, the only ones a draw layer may name.
Placements ReadPlacements(const std::string& contentDir, const std::vector<std::string>& templates,
                          std::vector<std::string>& errors);

}  // namespace towngen
