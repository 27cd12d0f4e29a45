/*
 * Turns content files into JSON and JSON into objects. ReadJson resolves, reads and parses; the
 * two build functions then give an ObjectBuilder the roots, have it set the fields, and take the
 * roots out if no problem was added. On failure they return without taking them, and the builder's
 * destructor clears up what was made.
 */
#include "engine/content/ContentLoader.h"

#include <fstream>
#include <sstream>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/JsonFields.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

std::optional<nlohmann::json> ContentLoader::ReadJson(std::string_view path, ContentErrors& errors) {
  std::string label = ContentRoot::DisplayName(path);
  std::string why;
  auto file = ContentRoot::Resolve(path, why);
  if (!file) {
    errors.Add(label, "", "", "", why);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::stringstream text;
  // An empty file passes the check below, since inserting nothing marks `text` as failed and not
  // `in`. The parser then reports it.
  if (in) text << in.rdbuf();
  if (!in) {
    errors.Add(label, "", "", "", "cannot be read");
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    errors.Add(label, "", "", "", jsonfields::ParseFailure(e));
    return std::nullopt;
  }
}

bool ContentLoader::BuildScene(World& world, Scene& scene, std::string_view path, ContentErrors& errors) {
  // Declared before the builder, which keeps pointers to component entries inside this JSON until
  // SetFields has run.
  auto json = ReadJson(path, errors);
  if (!json) return false;
  // `errors` may already hold problems of other files, so only a change in the count tells that
  // this one is bad.
  int before = errors.count();
  ObjectBuilder builder(world, &scene, path, errors);
  auto objects = json->is_object() ? json->find("objects") : json->end();
  if (!json->is_object() || objects == json->end() || !objects->is_array()) {
    builder.Error("", "", "", "a scene file holds {\"objects\": [...]}");
    return false;
  }
  for (const auto& [key, value] : json->items())
    if (key != "objects") builder.Error("", "", key, "no such key of a scene file");
  for (size_t i = 0; i < objects->size(); ++i) builder.AddRoot((*objects)[i], static_cast<int>(i));
  builder.SetFields();
  if (errors.count() != before) return false;  // the builder takes everything with it
  builder.TakeRoots();
  return true;
}

SceneObject* ContentLoader::BuildTemplate(World& world, std::string_view path, ContentErrors& errors) {
  auto json = ReadJson(path, errors);
  if (!json) return nullptr;
  int before = errors.count();
  // Without a scene the builder makes prototypes instead of scene objects.
  ObjectBuilder builder(world, nullptr, path, errors);
  builder.AddRoot(*json, 0);
  builder.SetFields();
  if (errors.count() != before) return nullptr;
  std::vector<SceneObject*> roots = builder.TakeRoots();
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace engine
