#pragma once
// Console paths: "TARGET.field", through references ("GameManager.player.
// transform.position") and through the owning object ("Car@/Town/Car.object.
// active"). TARGET is a named engine target (Time, Scene, ...), a registered
// class (its first active component), "Class@/Path/To/Object" (that component
// of that object) or "@/Path/To/Object" (the object itself).
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {

class Component;
class ConsoleTarget;
class SceneObject;

/// Something a path can go on from: a named target, an object, a component
/// or an object's transform.
struct ConsoleNode {
  enum class Kind { Target, Object, Component, Transform };
  Kind kind = Kind::Target;
  const ConsoleTarget* target = nullptr;
  SceneObject* object = nullptr;  // the object, or the transform's owner
  Component* component = nullptr;
};

/// The value a path ends on: read it, and write it unless it is read-only.
struct FieldAccess {
  std::function<Value()> get;
  std::function<bool(const Value&, std::string& error)> set;  // empty: read-only
};

class FieldPath {
 public:
  /// Resolves a path every step of which names something to go on from.
  static bool ResolveNode(std::string_view path, ConsoleNode& out, std::string& error);
  /// Resolves a path that ends on a value. Rotations read as Euler degrees.
  static bool ResolveField(std::string_view path, FieldAccess& out, std::string& error);
  /// Calls the method named by the last step of the path.
  static bool Call(std::string_view path, std::span<const Value> args, Value& result, std::string& error);
  /// A value as the console shows it: rotations become Euler degrees.
  static Value Presentable(Value value);
};

}  // namespace engine
