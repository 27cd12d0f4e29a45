/*
 * Turns dotted console text into something that can be read, written or called. ResolveTarget
 * finds the starting node and splits off the remaining steps; Walk feeds them one at a time to
 * Step, which yields either another node or a value, and NodeFromValue turns a reference value
 * back into a node when more steps follow. ResolveNode, ResolveField and Call are built on that
 * walk. Accessors for objects and components hold a Ref instead of a bare pointer, because they
 * may be used after the object is gone.
 */
#include "engine/console/FieldPath.h"

#include <vector>

#include "engine/console/ConsoleTarget.h"
#include "engine/console/ObjectFields.h"
#include "engine/console/ObjectLookup.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

// A path split into its target and the steps after it.
struct SplitPath {
  std::string target;
  std::vector<std::string> steps;
};

// Gives at least one element and keeps empty ones, so that Walk can reject them: "a..b" becomes
// "a", "", "b", and "a." becomes "a", "". The loop also runs when start equals the size, which is
// what yields that last empty step.
std::vector<std::string> SplitSteps(std::string_view text) {
  std::vector<std::string> steps;
  size_t start = 0;
  while (start <= text.size()) {
    size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) dot = text.size();
    steps.emplace_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  return steps;
}

std::string Describe(const ConsoleNode& node) {
  switch (node.kind) {
    case ConsoleNode::Kind::Target: return node.target->Name();
    case ConsoleNode::Kind::Object: return "object " + node.object->Path();
    case ConsoleNode::Kind::Component: return node.component->DebugName();
    case ConsoleNode::Kind::Transform: return "the transform of " + node.object->Path();
  }
  return "?";
}

ConsoleNode NodeOf(SceneObject& o, ConsoleNode::Kind kind = ConsoleNode::Kind::Object) {
  ConsoleNode n;
  n.kind = kind;
  n.object = &o;
  return n;
}

// Fills in the owner as well, because Step reads node.object for the "object" and "transform"
// steps of a component.
ConsoleNode NodeOf(Component& c) {
  ConsoleNode n;
  n.kind = ConsoleNode::Kind::Component;
  n.component = &c;
  n.object = &c.object();
  return n;
}

constexpr std::string_view kNearest = "nearest:";

// "Class@nearest:TAG.field...": the tag ends at the first dot.
bool ResolveNearest(const TypeInfo* type, std::string_view rest, ConsoleNode& node,
                    std::vector<std::string>& steps, std::string& error) {
  // For "nearest:Car.speed" the prefix takes 8 characters and the dot is at 11, so the tag is 3
  // long: "Car". Without a dot, npos minus 8 is still a huge count, and substr stops at the end of
  // the text.
  size_t dot = rest.find('.');
  std::string tag(rest.substr(kNearest.size(), dot - kNearest.size()));
  Component* c = nullptr;
  SceneObject* object = FindNearestWithTag(World::Current(), tag, type, &c);
  if (!object) {
    std::string what = type ? "with a " + type->Name() : "";
    return error = "no active object tagged '" + tag + "' " + what, false;
  }
  steps = dot == std::string_view::npos ? std::vector<std::string>{} : SplitSteps(rest.substr(dot + 1));
  node = type ? NodeOf(*c) : NodeOf(*object);
  return true;
}

// "Class@/Path/To/Object.field...": the object's path may hold dots itself, so
// each dot after its last slash is tried as the end of the path in turn.
bool ResolveAtTarget(std::string_view text, ConsoleNode& node, std::vector<std::string>& steps,
                     std::string& error) {
  size_t at = text.find('@');
  std::string_view className = text.substr(0, at);
  std::string_view rest = text.substr(at + 1);
  const TypeInfo* type = nullptr;
  if (!className.empty()) {
    type = TypeRegistry::Get().Find(className);
    if (!type) return error = "unknown class '" + std::string(className) + "'", false;
  }
  if (rest.starts_with(kNearest)) return ResolveNearest(type, rest, node, steps, error);
  // With "/Town/Car.v2.active" the search starts at the last slash and tries "/Town/Car", then
  // "/Town/Car.v2", then the whole text. The shortest path that names an object wins, and what
  // follows its dot becomes the steps. The error quotes the first try, as later ones may include
  // field names.
  size_t slash = rest.rfind('/');
  size_t from = slash == std::string_view::npos ? 0 : slash;
  SceneObject* object = nullptr;
  size_t end = rest.find('.', from);
  std::string_view firstTry = rest.substr(0, end);
  while (true) {
    std::string_view path = rest.substr(0, end);
    object = FindObjectByPath(World::Current(), path);
    if (object || end == std::string_view::npos) break;
    end = rest.find('.', end + 1);
  }
  if (!object) return error = "no object '" + std::string(firstTry) + "'", false;
  steps = end == std::string_view::npos ? std::vector<std::string>{} : SplitSteps(rest.substr(end + 1));
  if (!type) return node = NodeOf(*object), true;
  Component* c = object->GetComponent(*type);
  if (!c) return error = object->Path() + " has no " + type->Name(), false;
  node = NodeOf(*c);
  return true;
}

bool ResolveTarget(std::string_view text, ConsoleNode& node, std::vector<std::string>& steps,
                   std::string& error) {
  if (text.empty()) return error = "no target given", false;
  // "Class@path" when the @ comes before the first dot; dots may follow in the path.
  if (text.find('@') < text.find('.')) {
    if (!World::HasCurrent()) return error = "no world is running", false;
    return ResolveAtTarget(text, node, steps, error);
  }
  std::vector<std::string> parts = SplitSteps(text);
  std::string name = parts.front();
  steps.assign(parts.begin() + 1, parts.end());
  // Named targets are tried first, so one hides a registered class of the same name, and they
  // resolve even when no world is running.
  if (const ConsoleTarget* target = ConsoleTarget::Find(name)) {
    node.kind = ConsoleNode::Kind::Target;
    node.target = target;
    return true;
  }
  const TypeInfo* type = TypeRegistry::Get().Find(name);
  if (!type) return error = "unknown target '" + name + "'", false;
  if (!World::HasCurrent()) return error = "no world is running", false;
  Component* c = FindComponentOfType(World::Current(), *type);
  if (!c) return error = "there is no " + name + " in the scene", false;
  node = NodeOf(*c);
  return true;
}

// Goes on from a value that should be a reference.
bool NodeFromValue(const Value& value, const std::string& where, ConsoleNode& node, std::string& error) {
  auto object = value.As<Object*>();
  if (!object) return error = where + " is " + value.KindName() + ", not a reference", false;
  // A reference to an object that is no longer alive counts as null, so a path cannot go on
  // through it.
  if (!*object || !(*object)->Alive()) return error = where + " is null", false;
  if (auto* o = dynamic_cast<SceneObject*>(*object)) return node = NodeOf(*o), true;
  if (auto* c = dynamic_cast<Component*>(*object)) return node = NodeOf(*c), true;
  return error = where + " is not an object or component", false;
}

// A registered field of a component. Reference fields also take a console
// path ("@/Town/Car", "null") for their value.
FieldAccess ComponentField(Component& component, const FieldInfo& field) {
  // The Ref tests false once the component is destroyed: a read then gives an empty Value and a
  // write an error. The FieldInfo is held as a plain pointer and must outlive the access.
  Ref<Component> ref(&component);
  const FieldInfo* f = &field;
  FieldAccess access;
  access.get = [ref, f]() { return ref ? FieldPath::Presentable(f->get(*ref.Get())) : Value(); };
  access.set = [ref, f](const Value& v, std::string& error) {
    if (!ref) return error = "the component was destroyed", false;
    Object& o = *ref.Get();
    auto text = v.As<std::string>();
    // Text is taken as a path only if the field's current value is an Object*; for other fields it
    // goes to the setter as it stands.
    if (text && f->get(o).Is<Object*>()) {
      if (*text == "null") return f->set(o, Value(), error);
      ConsoleNode node;
      if (!FieldPath::ResolveNode(*text, node, error)) return false;
      if (node.kind == ConsoleNode::Kind::Component) return f->set(o, Value(static_cast<Object*>(node.component)), error);
      if (node.kind == ConsoleNode::Kind::Object) return f->set(o, Value(static_cast<Object*>(node.object)), error);
      return error = *text + " is not an object or component", false;
    }
    return f->set(o, v, error);
  };
  return access;
}

// One step: either on to another node, or to a value (then `isValue`).
bool Step(const ConsoleNode& node, const std::string& step, ConsoleNode& next, FieldAccess& access,
          bool& isValue, std::string& error) {
  // On success only one output counts: `access` when isValue is true, otherwise `next`.
  isValue = false;
  switch (node.kind) {
    case ConsoleNode::Kind::Target:
      if (auto f = node.target->FindField(step)) {
        access.get = f->get;
        access.set = f->set;
        return isValue = true, true;
      }
      break;
    case ConsoleNode::Kind::Object:
      // The order decides name clashes: "transform" and the built-in fields come before class
      // names, so a class named like one of them cannot be reached by this step.
      if (step == "transform") return next = NodeOf(*node.object, ConsoleNode::Kind::Transform), true;
      if (ObjectField(*node.object, step, access)) return isValue = true, true;
      if (const TypeInfo* type = TypeRegistry::Get().Find(step)) {
        Component* c = node.object->GetComponent(*type);
        if (!c) return error = node.object->Path() + " has no " + step, false;
        return next = NodeOf(*c), true;
      }
      break;
    case ConsoleNode::Kind::Component:
      // "object" and "transform" hide registered fields with those names.
      if (step == "object") return next = NodeOf(*node.object), true;
      if (step == "transform") return next = NodeOf(*node.object, ConsoleNode::Kind::Transform), true;
      if (const FieldInfo* f = node.component->Type().FindField(step)) {
        access = ComponentField(*node.component, *f);
        return isValue = true, true;
      }
      break;
    case ConsoleNode::Kind::Transform:
      if (step == "object") return next = NodeOf(*node.object), true;
      if (TransformField(*node.object, step, access)) return isValue = true, true;
      break;
  }
  error = Describe(node) + " has no field '" + step + "'";
  return false;
}

// Walks the path. Stops on a value only at the last step, unless `wantNode`.
bool Walk(std::string_view path, bool wantNode, ConsoleNode& node, FieldAccess& access, bool& isValue,
          std::string& error) {
  std::vector<std::string> steps;
  if (!ResolveTarget(path, node, steps, error)) return false;
  isValue = false;
  std::string where = Describe(node);
  // In "GameManager.player.transform.position", "player" gives a value, which is read and turned
  // into a node only because "transform" follows; "position" then ends the walk as a value.
  // References on the way are followed once, during the walk, so the resulting access does not
  // notice if `player` is changed later.
  for (const std::string& step : steps) {
    if (step.empty()) return error = "'" + std::string(path) + "' has an empty step", false;
    if (isValue && !NodeFromValue(access.get(), where, node, error)) return false;
    where += "." + step;
    ConsoleNode next;
    if (!Step(node, step, next, access, isValue, error)) return false;
    if (!isValue) node = next;
  }
  // A caller that wants a node gets the object behind a final reference, so "GameManager.player"
  // can serve as the owner in a call.
  if (isValue && wantNode) {
    if (!NodeFromValue(access.get(), where, node, error)) return false;
    isValue = false;
  }
  return true;
}

}  // namespace

Value FieldPath::Presentable(Value value) {
  if (auto q = value.As<Quat>()) return Value(math::EulerAngles(*q));
  return value;
}

bool FieldPath::ResolveNode(std::string_view path, ConsoleNode& out, std::string& error) {
  FieldAccess access;
  bool isValue = false;
  return Walk(path, true, out, access, isValue, error);
}

namespace {

// One axis of a vector value ("....position.y"), read and written through the whole vector.
template <typename V>
bool AxisOf(const FieldAccess& whole, int axis, FieldAccess& out) {
  // The value's present type picks the instantiation, and the length check refuses, say, z on a
  // Vec2.
  if (!whole.get().template Is<V>() || axis >= V::length()) return false;
  out.get = [whole, axis]() {
    Value value = whole.get();
    auto v = value.template As<V>();
    return v ? Value((*v)[axis]) : Value();
  };
  if (whole.set)
    out.set = [whole, axis](const Value& value, std::string& error) {
      // Read again at the time of the write, so the other axes keep their current values: y = 5 on
      // (1, 2, 3) writes (1, 5, 3).
      Value current = whole.get();
      auto v = current.template As<V>();
      float f = 0;
      if (!v || !value.ToFloat(f)) return error = "an axis takes a number", false;
      V changed = *v;
      changed[axis] = f;
      return whole.set(Value(changed), error);
    };
  return true;
}

// Accepts only a single letter after the last dot. The part before it is resolved through
// ResolveField, so the two call each other, each time with a shorter path. The message from that
// inner call is dropped, which leaves the caller's error from Walk in place.
bool VectorAxis(std::string_view path, FieldAccess& out) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || path.size() != dot + 2) return false;
  // An unknown letter gives npos, which becomes -1 in an int and is refused below.
  int axis = std::string_view("xyzw").find(path[dot + 1]);
  FieldAccess whole;
  std::string ignored;
  if (axis < 0 || !FieldPath::ResolveField(path.substr(0, dot), whole, ignored) || !whole.get) return false;
  return AxisOf<Vec2>(whole, axis, out) || AxisOf<Vec3>(whole, axis, out) || AxisOf<Vec4>(whole, axis, out);
}

}  // namespace

bool FieldPath::ResolveField(std::string_view path, FieldAccess& out, std::string& error) {
  ConsoleNode node;
  bool isValue = false;
  // An axis is tried only after the normal walk has failed: in "Car.transform.position.y" the
  // position is no reference, so Walk stops at "y".
  if (!Walk(path, false, node, out, isValue, error)) return VectorAxis(path, out);
  if (isValue) return true;
  // A path that ends on an object or component reads as its name.
  if (node.kind == ConsoleNode::Kind::Object || node.kind == ConsoleNode::Kind::Component) {
    Object* o = node.kind == ConsoleNode::Kind::Object ? static_cast<Object*>(node.object) : node.component;
    Ref<Object> ref(o);
    out.get = [ref]() { return Value(ref.Get()); };
    // Walk may have left the setter of an earlier reference in `out`: after
    // "GameManager.player.object" it would still write `player`.
    out.set = nullptr;
    return true;
  }
  return error = "'" + std::string(path) + "' names " + Describe(node) + ", not a field", false;
}

bool FieldPath::Call(std::string_view path, std::span<const Value> args, Value& result, std::string& error) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == path.size())
    return error = "'" + std::string(path) + "' names no method (TARGET.Method)", false;
  std::string method(path.substr(dot + 1));
  ConsoleNode node;
  if (!ResolveNode(path.substr(0, dot), node, error)) return false;
  if (node.kind == ConsoleNode::Kind::Target) {
    auto m = node.target->FindMethod(method);
    if (!m) return error = node.target->Name() + " has no method '" + method + "'", false;
    // The argument count is checked here for named targets; for components, args go straight to
    // the method's own call.
    int n = static_cast<int>(args.size());
    if (n < m->minArgs || n > m->maxArgs) {
      std::string count = m->minArgs == m->maxArgs ? std::to_string(m->minArgs)
                                                   : std::to_string(m->minArgs) + " to " + std::to_string(m->maxArgs);
      return error = node.target->Name() + "." + method + " takes " + count + " argument(s), got " +
                     std::to_string(n), false;
    }
    if (!m->call(args, result, error)) return error = node.target->Name() + "." + method + ": " + error, false;
    result = Presentable(std::move(result));
    return true;
  }
  if (node.kind != ConsoleNode::Kind::Component) return error = Describe(node) + " has no methods", false;
  const TypeInfo& type = node.component->Type();
  const MethodInfo* m = type.FindMethod(method);
  if (!m) return error = type.Name() + " has no method '" + method + "'", false;
  if (!m->call(*node.component, args, result, error)) return error = type.Name() + "." + method + ": " + error, false;
  result = Presentable(std::move(result));
  return true;
}

}  // namespace engine
