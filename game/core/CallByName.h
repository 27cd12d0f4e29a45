#pragma once
// Calls into other subsystems by their registered method names, so that a
// caller works before and after the method exists. A method that is not
// there yet is logged as "not built yet: Class.Method" and skipped.
#include <string_view>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine {
class Object;
}

namespace game {

/// Calls `method` of `target` with `args`; its result, or none when it is missing or fails.
engine::Value CallByName(engine::Object& target, std::string_view method, std::vector<engine::Value> args = {});

}  // namespace game
