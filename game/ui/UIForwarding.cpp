/*
 * Lets UI code read fields and call methods of components by registered name, through the engine's
 * run-time type information. A class, field or method that is not registered ends in null, an
 * empty default or a log line.
 */
#include "game/ui/UIForwarding.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeInfo.h"

namespace game {

namespace {

engine::Value ReadField(const engine::Object& target, std::string_view field) {
  const engine::FieldInfo* info = target.Type().FindField(field);
  return info ? info->get(target) : engine::Value();
}

}  // namespace

engine::Component* FindComponentByTypeName(const engine::SceneObject& object, std::string_view typeName) {
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeName);
  return type ? object.GetComponent(*type) : nullptr;
}

std::string ReadStringField(const engine::Object& target, std::string_view field) {
  engine::Value v = ReadField(target, field);
  // The pointer refers to the string held by v, so the text is copied out before v goes.
  const std::string* s = v.As<std::string>();
  return s ? *s : std::string();
}

bool ReadBoolField(const engine::Object& target, std::string_view field) {
  engine::Value v = ReadField(target, field);
  const bool* b = v.As<bool>();
  return b && *b;
}

// Passes the button's argument only to a method that takes one.
void CallOrStub(engine::Object& target, std::string_view method, engine::Value arg) {
  const engine::MethodInfo* info = target.Type().FindMethod(method);
  if (!info) {
    engine::Log::Info("not built yet: ", target.Type().Name(), ".", method);
    return;
  }
  std::vector<engine::Value> args;
  // An argument given to a method without parameters is dropped here, so callers may pass one
  // either way.
  if (info->arity > 0) args.push_back(std::move(arg));
  engine::Value ignored;
  engine::InvokeByName(target, target.Type(), method, args, &ignored);
}

}  // namespace game
