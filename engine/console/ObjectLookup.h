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

/// Where the console measures "nearest" from: the active object tagged
/// "Player", else (the player's object is switched off while driving) the
/// active object tagged "MainCamera"; null when neither exists.
SceneObject* FindViewpoint(const World& world);

/// The active object tagged `tag` nearest the viewpoint that carries a
/// component of `type` (any object when `type` is null), with that component
/// in `component`. Null when there is none or no viewpoint.
SceneObject* FindNearestWithTag(const World& world, std::string_view tag, const TypeInfo* type,
                                Component** component);

/// How many active objects carry a component of `type`.
int CountActiveWithComponent(const World& world, const TypeInfo& type);

/// An object by path "/Root/Child" (or "Root/Child", or a plain name),
/// inactive ones too; an active one is preferred when several match.
SceneObject* FindObjectByPath(const World& world, std::string_view path);

}  // namespace engine
