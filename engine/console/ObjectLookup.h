#pragma once
// Finding the objects and components the console names.
#include <string_view>

namespace engine {

class Component;
class SceneObject;
class TypeInfo;
class World;

/// The first component of this class (or a subclass) on an object active in
/// the hierarchy; failing that, one on an inactive object; else null.
/// Template originals are never found.
Component* FindComponentOfType(const World& world, const TypeInfo& type);

/// An object by path "/Root/Child" (or "Root/Child", or a plain name),
/// inactive ones too; an active one is preferred when several match.
SceneObject* FindObjectByPath(const World& world, std::string_view path);

}  // namespace engine
