/*
 * Writes "layer" numbers into content JSON: scene objects match by name prefix, templates by exact
 * path, and a match covers the object's whole subtree.
 */
#include "apps/towngen/DrawLayers.h"

namespace towngen {
namespace {

void SetLayer(Json& object, int layer) {
  object["layer"] = layer;
  if (auto children = object.find("children"); children != object.end())
    for (Json& child : *children) SetLayer(child, layer);
}

/// The layer of the first name prefix `object`'s name starts with; -1 for none.
int LayerOf(const Json& object, const std::vector<DrawLayer>& layers) {
  const std::string name = object.value("name", "");
  // List order decides: with "Tree" listed before "TreeBig", an object "TreeBig1" gets the layer
  // of "Tree". An empty prefix would match every name, so it is skipped.
  for (const DrawLayer& l : layers)
    if (!l.namePrefix.empty() && name.rfind(l.namePrefix, 0) == 0) return l.layer;
  return -1;
}

// Template copies get their layer from the template.
void AssignLayers(Json& object, const std::vector<DrawLayer>& layers) {
  if (!object.is_object()) return;
  // A match ends the search here, so the outermost matching object sets the layer of everything
  // below it, whatever the children's names.
  if (int layer = LayerOf(object, layers); layer >= 0 && !object.contains("template")) return SetLayer(object, layer);
  if (auto children = object.find("children"); children != object.end())
    for (Json& child : *children) AssignLayers(child, layers);
}

}  // namespace

Json WithDrawLayers(Json scene, const std::vector<DrawLayer>& layers) {
  if (auto objects = scene.find("objects"); objects != scene.end())
    for (Json& object : *objects) AssignLayers(object, layers);
  return scene;
}

Json WithDrawLayer(const std::string& path, Json object, const std::vector<DrawLayer>& layers) {
  for (const DrawLayer& l : layers)
    if (l.templatePath == path) {
      SetLayer(object, l.layer);
      break;
    }
  return object;
}

}  // namespace towngen
