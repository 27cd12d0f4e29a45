/*
 * Two tables, one for an object and one for its transform, map field names to a getter and an
 * optional setter. ObjectField and TransformField both go through Lookup, which finds the row and
 * wraps it into a FieldAccess bound to one object. The name lists come from the same tables, so a
 * new row is both found and listed without further changes. Each table and list is built once, on
 * first use.
 */
#include "engine/console/ObjectFields.h"

#include <functional>

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
namespace {

using FieldGetter = Value (*)(SceneObject&);

struct ObjectFieldDef {
  const char* name;
  // A plain function pointer is enough, as the getters capture nothing; the setters need
  // std::function because Setter's lambda holds `put`.
  FieldGetter get;
  std::function<bool(SceneObject&, const Value&, std::string&)> set;  // empty: read-only
};

// A setter that converts the value to T with its codec first.
template <class T, class Put>
std::function<bool(SceneObject&, const Value&, std::string&)> Setter(Put put) {
  return [put](SceneObject& o, const Value& v, std::string& error) {
    // A failed conversion returns before `put`, so the object keeps its old value.
    T value{};
    if (!FieldCodec<T>::FromValue(v, value, error)) return false;
    put(o, value);
    return true;
  };
}

bool SetLayer(SceneObject& o, const Value& v, std::string& error) {
  int layer = -1;
  // Text is looked up as a layer name only, and a negative index means there is none. Anything
  // else must convert to an int from 0 to kCount - 1; ToInt runs first, so the range tests see its
  // result.
  if (auto name = v.As<std::string>()) {
    layer = Layers::FromName(*name);
    if (layer < 0) return error = "no layer is named '" + *name + "'", false;
  } else if (!v.ToInt(layer) || layer < 0 || layer >= Layers::kCount) {
    return error = "a layer is a number 0 to 31 or a layer name, not " + v.ToString(), false;
  }
  o.SetLayer(layer);
  return true;
}

// Rows with {} for a setter are read-only. "active" and "activeSelf" read the same state, but only
// "active" can be written.
const std::vector<ObjectFieldDef>& ObjectDefs() {
  static const std::vector<ObjectFieldDef> defs = {
      {"active", [](SceneObject& o) { return Value(o.activeSelf()); },
       Setter<bool>([](SceneObject& o, const bool& on) { o.SetActive(on); })},
      {"activeSelf", [](SceneObject& o) { return Value(o.activeSelf()); }, {}},
      {"activeInHierarchy", [](SceneObject& o) { return Value(o.activeInHierarchy()); }, {}},
      {"name", [](SceneObject& o) { return Value(o.name); },
       Setter<std::string>([](SceneObject& o, const std::string& s) { o.name = s; })},
      {"tag", [](SceneObject& o) { return Value(o.tag); },
       Setter<std::string>([](SceneObject& o, const std::string& s) { o.tag = s; })},
      {"layer", [](SceneObject& o) { return Value(o.layer()); }, SetLayer},
      {"path", [](SceneObject& o) { return Value(o.Path()); }, {}},
  };
  return defs;
}

const std::vector<ObjectFieldDef>& TransformDefs() {
  // Adapts a function on Transform to the setter signature. The lambdas in the rows capture
  // nothing, so they convert to the plain pointer `put`.
  auto vec3 = [](void (*put)(Transform&, Vec3)) {
    return Setter<Vec3>([put](SceneObject& o, const Vec3& v) { put(o.transform(), v); });
  };
  // "rotation" and "localRotation" use Euler angles in both directions, exactly like "eulerAngles"
  // and "localEulerAngles".
  static const std::vector<ObjectFieldDef> defs = {
      {"position", [](SceneObject& o) { return Value(o.transform().position()); },
       vec3([](Transform& t, Vec3 v) { t.SetPosition(v); })},
      {"localPosition", [](SceneObject& o) { return Value(o.transform().localPosition()); },
       vec3([](Transform& t, Vec3 v) { t.SetLocalPosition(v); })},
      {"rotation", [](SceneObject& o) { return Value(o.transform().eulerAngles()); },
       vec3([](Transform& t, Vec3 v) { t.SetEulerAngles(v); })},
      {"eulerAngles", [](SceneObject& o) { return Value(o.transform().eulerAngles()); },
       vec3([](Transform& t, Vec3 v) { t.SetEulerAngles(v); })},
      {"localRotation", [](SceneObject& o) { return Value(o.transform().localEulerAngles()); },
       vec3([](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); })},
      {"localEulerAngles", [](SceneObject& o) { return Value(o.transform().localEulerAngles()); },
       vec3([](Transform& t, Vec3 v) { t.SetLocalEulerAngles(v); })},
      {"localScale", [](SceneObject& o) { return Value(o.transform().localScale()); },
       vec3([](Transform& t, Vec3 v) { t.SetLocalScale(v); })},
      {"lossyScale", [](SceneObject& o) { return Value(o.transform().lossyScale()); }, {}},
      {"forward", [](SceneObject& o) { return Value(o.transform().forward()); }, {}},
      {"right", [](SceneObject& o) { return Value(o.transform().right()); }, {}},
      {"up", [](SceneObject& o) { return Value(o.transform().up()); }, {}},
      {"childCount", [](SceneObject& o) { return Value(o.transform().childCount()); }, {}},
  };
  return defs;
}

bool Lookup(const std::vector<ObjectFieldDef>& defs, SceneObject& object, std::string_view name,
            FieldAccess& out) {
  for (const auto& def : defs) {
    if (name != def.name) continue;
    Ref<SceneObject> ref(&object);
    FieldGetter get = def.get;
    // After the object is destroyed a read gives an empty Value, while a write reports an error.
    out.get = [ref, get]() { return ref ? get(*ref.Get()) : Value(); };
    // Cleared first because a path walk reuses one FieldAccess: a read-only field would otherwise
    // keep the setter of an earlier step.
    out.set = nullptr;
    if (def.set) {
      auto set = def.set;
      out.set = [ref, set](const Value& v, std::string& error) {
        if (!ref) return error = "the object was destroyed", false;
        return set(*ref.Get(), v, error);
      };
    }
    return true;
  }
  return false;
}

std::vector<std::string> Names(const std::vector<ObjectFieldDef>& defs) {
  std::vector<std::string> names;
  for (const auto& def : defs) names.push_back(def.name);
  return names;
}

}  // namespace

bool ObjectField(SceneObject& object, std::string_view name, FieldAccess& out) {
  return Lookup(ObjectDefs(), object, name, out);
}

bool TransformField(SceneObject& object, std::string_view name, FieldAccess& out) {
  return Lookup(TransformDefs(), object, name, out);
}

const std::vector<std::string>& ObjectFieldNames() {
  // Static, so the returned reference stays valid after the call.
  static const std::vector<std::string> names = Names(ObjectDefs());
  return names;
}

const std::vector<std::string>& TransformFieldNames() {
  static const std::vector<std::string> names = Names(TransformDefs());
  return names;
}

}  // namespace engine
