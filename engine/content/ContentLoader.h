#pragma once
// Scene and template files: JSON (comments allowed), paths relative to the
// content folder.
//
//   scenes/town.json      {"objects": [OBJECT, ...]}     the scene's root objects
//   templates/crate.json  OBJECT                         one object tree
//
// OBJECT ("name" is needed unless "template" gives one; every other key is optional):
//   "name":       "Door"             no "/"; siblings a reference path goes through must differ
//   "tag":        "Player"           default "Untagged"; one of tags.json (TagList.h)
//   "layer":      4 or "Water"       0..31 or a layer name
//   "active":     false              default true
//   "transform":  {"position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z] or s}
//                 local to the parent; rotation as Euler angles in degrees
//   "components": [{"type": "Door", "openAngle": 90, "hinge": "./Hinge"}, ...]
//                 "type" is the registered class; every other key sets the field of that name.
//                 An entry may name its class with "component" instead; then "type" is a field
//                 like the others: {"component": "Light", "type": "Point", "range": 10}
//   "children":   [OBJECT, ...]
//   "template":   "templates/crate.json"
//                 the object is a copy of that template. The keys above then override it:
//                 name, tag, layer, active and transform replace the template's; a "components"
//                 entry sets fields of the copy's first component of that type (or adds one);
//                 "children" adds objects.
//   "overrides":  {"Lid": OVERRIDE, "Lid/Hinge": OVERRIDE}
//                 changes objects below this one, by path relative to it. An OVERRIDE takes
//                 the keys above but "template", with the meaning they have for a template copy.
//
// Field values: numbers, true/false, text, lists, [x, y, z] vectors and Euler rotations,
// colours [r, g, b, a] or "#rrggbb", enum values by name. References are paths:
//   "/Town/Door"   from the file's root objects
//   "./Hinge"      from the object that holds the field ("." is that object itself)
//   "../Frame"     from its parent; ".." climbs, up to the file's top
// A reference to a component names the object that carries it. A TemplateRef field holds a
// template's path; other asset fields (std::shared_ptr<T>) a content path (see Assets.h).
//
// Building runs in three passes so that references may point anywhere in the file and
// OnCreate sees the authored values: every object and component is made, inactive; then
// every field is set; then the tree goes live (a scene when it is loaded; templates never,
// they are only copied). A file with any error builds nothing.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class ContentErrors;
class Scene;
class SceneObject;
class World;

class ContentLoader {
 public:
  /// Builds a scene file's objects into `scene`, which is not loaded yet, so
  /// nothing runs. False with every problem in `errors` when the file is bad;
  /// then nothing of it is left in the scene.
  static bool BuildScene(World& world, Scene& scene, std::string_view path, ContentErrors& errors);
  /// Builds a template file into a hidden original; null with every problem in
  /// `errors` when the file is bad.
  static SceneObject* BuildTemplate(World& world, std::string_view path, ContentErrors& errors);
  /// Reads and parses a content file; nullopt with the problem (a missing file,
  /// malformed JSON with its line and column) in `errors`.
  static std::optional<nlohmann::json> ReadJson(std::string_view path, ContentErrors& errors);
};

}  // namespace engine
