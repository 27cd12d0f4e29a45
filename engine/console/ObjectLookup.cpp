#include "engine/console/ObjectLookup.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

Component* FindComponentOfType(const World& world, const TypeInfo& type) {
  Component* inactive = nullptr;
  for (SceneObject* o : world.AllObjects()) {
    if (o->isPrototype() || !o->Alive()) continue;
    Component* c = o->GetComponent(type);
    if (!c) continue;
    if (o->activeInHierarchy()) return c;
    if (!inactive) inactive = c;
  }
  return inactive;
}

SceneObject* FindObjectByPath(const World& world, std::string_view path) {
  if (path.empty()) return nullptr;
  bool byPath = path.find('/') != std::string_view::npos;
  std::string full = path.front() == '/' ? std::string(path) : "/" + std::string(path);
  SceneObject* inactive = nullptr;
  for (SceneObject* o : world.AllObjects()) {
    if (o->isPrototype() || !o->Alive()) continue;
    bool match = byPath ? o->Path() == full : o->name == path;
    if (!match) continue;
    if (o->activeInHierarchy()) return o;
    if (!inactive) inactive = o;
  }
  return inactive;
}

}  // namespace engine
