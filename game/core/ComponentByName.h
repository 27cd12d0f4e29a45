#pragma once
// Reaching a component of another subsystem by its registered class name,
// where including its header would tie the subsystems together (the traffic
// driver a person meets lives in the vehicle package).
#include <string_view>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace game {

/// The first component on `object` whose class is, or derives from, `typeName`.
engine::Component* FindComponentByTypeName(const engine::SceneObject& object, std::string_view typeName);

}  // namespace game
