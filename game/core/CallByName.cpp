/*
 * Looks the method up in the target's runtime type before invoking it, so a missing one yields a
 * default Value and a log entry.
 */
#include "game/core/CallByName.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeInfo.h"

namespace game {

engine::Value CallByName(engine::Object& target, std::string_view method, std::vector<engine::Value> args) {
  engine::Value result;
  if (!target.Type().FindMethod(method)) {
    engine::Log::Info("not built yet: ", target.Type().Name(), ".", method);
    return result;
  }
  engine::InvokeByName(target, target.Type(), method, args, &result);
  return result;
}

}  // namespace game
