/*
 * Turns the calls that content attaches to UI events into calls on live objects. Loading from JSON
 * resolves the target, reads an optional fixed argument and checks the method's name and number of
 * parameters, so a mistake is reported with the index of its call. Firing looks the method up
 * again by name and chooses between the fixed argument and the event's own value. Another pair of
 * functions packs bindings into a generic value and back, checking only its shape. Scene objects
 * are handled apart from other targets, since SetActive is not looked up in their type
 * information.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

// The one call a scene object takes from a UI event.
constexpr std::string_view kSetActive = "SetActive";

bool CallOnObject(SceneObject& object, const UiBinding& b, const Value* eventValue) {
  // A fixed argument wins over the event's value: with "arg" false, a toggle that reports true
  // still switches the object off. Null means that neither exists.
  const Value* arg = b.hasArgument ? &b.argument : eventValue;
  if (b.method != kSetActive) {
    Log::Error("UI event: a scene object takes only SetActive, not '", b.method, "' (", object.Path(), ")");
    return false;
  }
  bool on = false;
  std::string error;
  if (!arg || !FieldCodec<bool>::FromValue(*arg, on, error)) {
    Log::Error("UI event: SetActive on ", object.Path(), " needs true or false");
    return false;
  }
  object.SetActive(on);
  return true;
}

bool ArgumentFromJson(const Json& j, Value& out, std::string& error) {
  float v[4];
  // The JSON type picks the branch, so 3 becomes an int and 3.0 a float. Whatever is not a scalar
  // falls through to the vector attempts.
  switch (j.type()) {
    case Json::value_t::boolean: out = Value(j.get<bool>()); return true;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: out = Value(j.get<int>()); return true;
    case Json::value_t::number_float: out = Value(j.get<float>()); return true;
    case Json::value_t::string: out = Value(j.get<std::string>()); return true;
    default: break;
  }
  // The comma operator stores the value and then yields true; the error returns in this code use
  // it likewise to set the message and yield false.
  if (codec::JsonVector(j, v, 2)) return out = Value(Vec2(v[0], v[1])), true;
  if (codec::JsonVector(j, v, 3)) return out = Value(Vec3(v[0], v[1], v[2])), true;
  if (codec::JsonVector(j, v, 4)) return out = Value(Vec4(v[0], v[1], v[2], v[3])), true;
  error = "arg: expected a number, true/false, text or 2 to 4 numbers, got " + codec::JsonKind(j);
  return false;
}

// Checks that the target can take the call as content wrote it.
bool CheckMethod(Object& target, const UiBinding& b, bool eventHasValue, std::string& error) {
  int arity;
  std::string owner;
  if (dynamic_cast<SceneObject*>(&target)) {
    if (b.method != kSetActive) return error = "a scene object takes only SetActive, not '" + b.method + "'", false;
    // Set by hand so that SetActive passes through the same argument checks as a looked-up method.
    arity = 1;
    owner = "SetActive";
  } else {
    const MethodInfo* m = target.Type().FindMethod(b.method);
    if (!m) return error = target.Type().Name() + " has no method '" + b.method + "'", false;
    arity = m->arity;
    owner = target.Type().Name() + "." + b.method;
  }
  if (arity > 1) return error = owner + " takes " + std::to_string(arity) + " arguments; a UI event passes one", false;
  // Only a written argument is refused here. An event that carries a value may call a method
  // without parameters, and Call then leaves the value out.
  if (arity == 0 && b.hasArgument) return error = owner + " takes no argument", false;
  // A slider's event can supply its float without "arg"; an event that carries nothing cannot.
  if (arity == 1 && !b.hasArgument && !eventHasValue) return error = owner + " needs an argument (\"arg\")", false;
  return true;
}

bool BindingFromJson(const Json& j, bool eventHasValue, UiBinding& out, LoadContext& context, std::string& error) {
  if (!j.is_object()) return error = "expected {\"target\", \"method\"}, got " + codec::JsonKind(j), false;
  auto text = [&](const char* key, std::string& into, bool required) {
    // A missing optional key succeeds and leaves the string as it was, so without "component" the
    // name stays empty and the target is the scene object itself.
    if (!j.contains(key)) return !required || (error = std::string("missing \"") + key + "\"", false);
    if (j[key].is_string()) return into = j[key].get<std::string>(), true;
    return error = std::string(key) + ": expected text", false;
  };
  std::string path, component;
  if (!text("target", path, true) || !text("component", component, false) || !text("method", out.method, true))
    return false;
  std::function<bool(Object*)> accepts = [](Object* o) { return dynamic_cast<SceneObject*>(o) != nullptr; };
  if (!component.empty()) {
    const TypeInfo* type = TypeRegistry::Get().Find(component);
    if (!type) return error = "unknown component type '" + component + "'", false;
    // A named component must match by type, and the scene object at the path is ruled out.
    accepts = [type](Object* o) { return !dynamic_cast<SceneObject*>(o) && o->Type().IsA(*type); };
  }
  Object* target = context.ResolveReference(path, accepts, error);
  if (!target) return false;
  out.target = target;
  if (j.contains("arg")) {
    if (!ArgumentFromJson(j["arg"], out.argument, error)) return false;
    out.hasArgument = true;
  }
  // Runs last because it needs the method, the argument flag and the resolved target in place.
  return CheckMethod(*target, out, eventHasValue, error);
}

}  // namespace

void UiEventBase::Call(const UiBinding& b, const Value* eventValue) {
  // Resolved at each firing, so a target that has gone since loading costs only this one call.
  Object* target = b.target.Get();
  if (!target) {
    Log::Warning("UI event: the target of ", b.method, " is gone");
    return;
  }
  if (auto* object = dynamic_cast<SceneObject*>(target)) {
    CallOnObject(*object, b, eventValue);
    return;
  }
  const MethodInfo* m = target->Type().FindMethod(b.method);
  std::vector<Value> args;
  // The event's value goes only to a method with one parameter; with none, the list stays empty.
  // An unknown method also gets this far, and its name is passed on to InvokeByName.
  if (b.hasArgument) {
    args.push_back(b.argument);
  } else if (eventValue && m && m->arity == 1) {
    args.push_back(*eventValue);
  }
  InvokeByName(*target, target->Type(), b.method, args);
}

Value UiEventBase::BindingsToValue(const std::vector<UiBinding>& bindings) {
  // Each call becomes four parts in a fixed order that BindingsFromValue reads back by position.
  // The argument is written even when its flag is false, to keep the count at four.
  ValueList list;
  for (const UiBinding& b : bindings)
    list.push_back(Value(ValueList{Value(b.target.Get()), Value(b.method), b.argument, Value(b.hasArgument)}));
  return Value(std::move(list));
}

bool UiEventBase::BindingsFromValue(const Value& v, std::vector<UiBinding>& out, std::string& error) {
  auto list = v.As<ValueList>();
  if (!list) return error = "expected a list of calls, got " + v.KindName(), false;
  std::vector<UiBinding> result;
  for (const Value& item : *list) {
    auto parts = item.As<ValueList>();
    // The size is tested before the parts are indexed, and the type tests allow the dereferences
    // below. The argument may be of any kind.
    if (!parts || parts->size() != 4 || !(*parts)[0].Is<Object*>() || !(*parts)[1].Is<std::string>() ||
        !(*parts)[3].Is<bool>())
      return error = "expected a call (target, method, argument, has argument)", false;
    result.push_back({*(*parts)[0].As<Object*>(), *(*parts)[1].As<std::string>(), (*parts)[2],
                      *(*parts)[3].As<bool>()});
  }
  // Replaced only after every entry has passed, so a bad one leaves the caller's bindings
  // unchanged.
  out = std::move(result);
  return true;
}

bool UiEventBase::BindingsFromJson(const Json& j, bool eventHasValue, std::vector<UiBinding>& out,
                                   LoadContext& context, std::string& error) {
  if (!j.is_array()) return error = "expected a list of calls, got " + codec::JsonKind(j), false;
  // Sized in advance because each entry is filled in place. Counting starts at zero, so an error
  // in the second entry begins with "call 1: ".
  std::vector<UiBinding> result(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (!BindingFromJson(j[i], eventHasValue, result[i], context, error))
      return error = "call " + std::to_string(i) + ": " + error, false;
  out = std::move(result);
  return true;
}

}  // namespace engine
