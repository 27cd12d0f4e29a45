/*
 * Resolves the class name through the type registry, then searches the object; an unregistered
 * name gives null without any search.
 */
#include "game/core/ComponentByName.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeInfo.h"

namespace game {

engine::Component* FindComponentByTypeName(const engine::SceneObject& object, std::string_view typeName) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
  return type ? object.GetComponent(*type) : nullptr;
}

}  // namespace game
