#pragma once
// Paths of objects inside one content file while it is built: every object
// hangs below a staging object, the file's top, so "/Town/Door" starts there.
#include <string>
#include <string_view>

namespace engine {

class SceneObject;

class ObjectPaths {
 public:
  explicit ObjectPaths(SceneObject& top) : top_(&top) {}

  /// The object a reference names: "/Town/Door" from the file's top; "./Hinge",
  /// "../Frame", "." and ".." from `holder`. Null with `error` set.
  SceneObject* Resolve(std::string_view path, SceneObject* holder, std::string& error) const;
  /// Follows names (and "..") from `at`; null with `error` set when a name is
  /// missing or ambiguous, or the path climbs above the file's top.
  SceneObject* Descend(SceneObject* at, std::string_view path, std::string& error) const;
  /// The object's path inside the file, "/Town/Door" ("" for the top).
  std::string PathOf(const SceneObject& object) const;

 private:
  SceneObject* top_;
};

}  // namespace engine
