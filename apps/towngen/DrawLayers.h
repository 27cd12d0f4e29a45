#pragma once
// The render layers of the town's objects, which the camera's draw distances
// know (templates/culling/draw_distances.json), as content/town/draw_layers.json
// lists them.
#include <string>
#include <vector>

#include "apps/towngen/JsonText.h"
#include "apps/towngen/Placements.h"

namespace towngen {

/// A scene with the objects the generator names itself (buildings, billboards,
/// graves, ...) on the layers of their name prefixes.
Json WithDrawLayers(Json scene, const std::vector<DrawLayer>& layers);
/// A template the generator writes, on the layer listed for its path.
Json WithDrawLayer(const std::string& path, Json object, const std::vector<DrawLayer>& layers);

}  // namespace towngen
