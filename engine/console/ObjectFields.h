#pragma once
// The console's fields of a scene object (active, name, tag, layer, ...) and of
// its transform (position, rotation in Euler degrees, scale, ...).
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/FieldPath.h"

namespace engine {

class SceneObject;

/// Fills `out` for a field of the object itself; false for an unknown name.
bool ObjectField(SceneObject& object, std::string_view name, FieldAccess& out);
/// Fills `out` for a field of the object's transform; false for an unknown name.
bool TransformField(SceneObject& object, std::string_view name, FieldAccess& out);
/// Names of the fields above, for messages.
const std::vector<std::string>& ObjectFieldNames();
const std::vector<std::string>& TransformFieldNames();

}  // namespace engine
