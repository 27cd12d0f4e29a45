/*
 * Turns a textual reference into an object by walking the transform tree name by name, and turns
 * an object back into a path for messages. Resolve picks the starting object from the first
 * characters and leaves the rest to Descend, which uses PathOf in its errors. Nothing is cached,
 * so a lookup sees the tree as it stands at that moment.
 */
#include "engine/content/ObjectPaths.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// For "/Town/Door" the slash is cut off and the walk starts at the top with "Town/Door"; "./Hinge"
// keeps its dot, which Descend skips. A null holder with a relative path gives the same message as
// a bad prefix.
SceneObject* ObjectPaths::Resolve(std::string_view path, SceneObject* holder, std::string& error) const {
  std::string_view rest = path;
  SceneObject* from = nullptr;
  if (StartsWith(rest, "/")) {
    from = top_;
    rest.remove_prefix(1);
  } else if (rest == "." || rest == ".." || StartsWith(rest, "./") || StartsWith(rest, "../")) {
    from = holder;
  }
  std::string problem;
  SceneObject* found = nullptr;
  if (!from) {
    problem = "a path starts with / (from the file's root objects) or with ./ or ../ (from this object)";
  } else {
    found = Descend(from, rest, problem);
    // "/" alone, or ".." from a root object, ends on the staging object, which is not part of the
    // file's content.
    if (found == top_) problem = "names no object", found = nullptr;
  }
  if (!found) error = "reference " + std::string(path) + ": " + problem;
  return found;
}

SceneObject* ObjectPaths::Descend(SceneObject* at, std::string_view path, std::string& error) const {
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Skipping empty names makes "/Town//Door" and "/Town/Door/" mean the same as "/Town/Door".
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (at == top_) return error = "climbs above the file's top", nullptr;
      at = &at->transform().parent()->object();  // a root's parent is the top
      continue;
    }
    SceneObject* next = nullptr;
    // Counting goes on after the first match so that duplicates are reported instead of one being
    // picked by child order.
    int matches = 0;
    for (Transform* child : at->transform().children())
      if (child->object().name == name && matches++ == 0) next = &child->object();
    std::string under = at == top_ ? "the file's top" : PathOf(*at);
    if (matches == 0) return error = "nothing is named " + std::string(name) + " under " + under, nullptr;
    if (matches > 1) {
      error = std::to_string(matches) + " objects are named " + std::string(name) + " under " + under +
              "; names on a path must differ";
      return nullptr;
    }
    at = next;
  }
  return at;
}

std::string ObjectPaths::PathOf(const SceneObject& object) const {
  std::string path;
  for (const Transform* t = &object.transform(); t && &t->object() != top_; t = t->parent())
    path = "/" + t->object().name + path;
  return path;
}

}  // namespace engine
