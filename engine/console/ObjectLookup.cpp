/*
 * Searches a World's objects by component type, tag, path or name for the console. Searches over
 * all objects skip prototypes and objects no longer alive. The lookups by type and by path return
 * the first active match at once and fall back to the first inactive one, while the nearest search
 * measures distances from the viewpoint.
 */
#include "engine/console/ObjectLookup.h"

#include <string>

#include "engine/core/Math.h"

#include "engine/core/Tags.h"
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
    // Only the first inactive match is remembered, and the loop goes on because an active one may
    // follow.
    if (!inactive) inactive = c;
  }
  return inactive;
}

SceneObject* FindViewpoint(const World& world) {
  if (SceneObject* player = world.FindWithTag(tags::kPlayer)) return player;
  return world.FindWithTag(tags::kMainCamera);
}

SceneObject* FindNearestWithTag(const World& world, std::string_view tag, const TypeInfo* type,
                                Component** component) {
  SceneObject* viewpoint = FindViewpoint(world);
  if (!viewpoint) return nullptr;
  Vec3 from = viewpoint->transform().position();
  SceneObject* best = nullptr;
  float bestDistance = 0;
  for (SceneObject* o : world.FindObjectsWithTag(tag)) {
    Component* c = type ? o->GetComponent(*type) : nullptr;
    if (type && !c) continue;
    float d = math::Distance(from, o->transform().position());
    // The first candidate is taken at any distance; on a tie the earlier one stays.
    if (best && d >= bestDistance) continue;
    best = o;
    bestDistance = d;
    // Written only along with a new best, so the caller's variable is untouched when null is
    // returned.
    if (component) *component = c;
  }
  return best;
}

int CountActiveWithComponent(const World& world, const TypeInfo& type) {
  int count = 0;
  for (SceneObject* o : world.AllObjects())
    if (!o->isPrototype() && o->Alive() && o->activeInHierarchy() && o->GetComponent(type)) ++count;
  return count;
}

SceneObject* FindObjectByPath(const World& world, std::string_view path) {
  if (path.empty()) return nullptr;
  bool byPath = path.find('/') != std::string_view::npos;
  // "Town/Car" becomes "/Town/Car" to compare with Path(); "Car" has no slash and is compared with
  // the object's name instead.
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
