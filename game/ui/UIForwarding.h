#pragma once
// Reaching components of other subsystems by their registered names, for
// those that may not be built yet (the garages). A method that is not there
// yet is reported once per call as "not built yet: Class.Method" and skipped.
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {
class Component;
class Object;
class SceneObject;
}  // namespace engine

namespace game {

/// The first component on `object` whose class is, or derives from, `typeName`.
engine::Component* FindComponentByTypeName(const engine::SceneObject& object, std::string_view typeName);
/// A registered string or bool field; "" or false when absent.
std::string ReadStringField(const engine::Object& target, std::string_view field);
bool ReadBoolField(const engine::Object& target, std::string_view field);
/// Calls a registered method, or logs that it is not built yet.
void CallOrStub(engine::Object& target, std::string_view method, engine::Value arg = {});

}  // namespace game
