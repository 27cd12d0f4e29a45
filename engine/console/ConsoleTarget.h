#pragma once
// Named targets of the console that are not components: the engine's own
// services (Time, Scene, Prefs, Screen, and Physics once the physics module
// registers it). Each lists its fields and methods like a registered class.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Value.h"

namespace engine {

class ConsoleTarget {
 public:
  using Getter = std::function<Value()>;
  /// Sets from a value; false with a message when it does not fit.
  using Setter = std::function<bool(const Value&, std::string& error)>;
  using Call = std::function<bool(std::span<const Value> args, Value& result, std::string& error)>;

  struct FieldEntry {
    std::string name;
    Getter get;
    Setter set;  // empty: read-only
  };
  struct MethodEntry {
    std::string name;
    int minArgs = 0;
    int maxArgs = 0;
    Call call;
  };

  explicit ConsoleTarget(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  ConsoleTarget& Field(std::string name, Getter get, Setter set = {});
  /// A method taking minArgs to maxArgs arguments (the count is checked before the call).
  ConsoleTarget& Method(std::string name, int minArgs, int maxArgs, Call call);
  const FieldEntry* FindField(std::string_view name) const;
  const MethodEntry* FindMethod(std::string_view name) const;
  const std::vector<FieldEntry>& Fields() const { return fields_; }
  const std::vector<MethodEntry>& Methods() const { return methods_; }

  /// Registers a target under its name, replacing any target of that name,
  /// and returns it to fill in.
  static ConsoleTarget& Register(std::string name);
  static void Unregister(std::string_view name);
  static const ConsoleTarget* Find(std::string_view name);
  /// Every target's name, in the order they were registered.
  static std::vector<std::string> Names();

 private:
  std::string name_;
  std::vector<FieldEntry> fields_;
  std::vector<MethodEntry> methods_;
};

/// Converts argument `index` for a target's method, naming it in the error.
template <class T>
bool ConsoleArg(std::span<const Value> args, size_t index, T& out, std::string& error) {
  if (FieldCodec<T>::FromValue(args[index], out, error)) return true;
  error = "argument " + std::to_string(index + 1) + ": " + error;
  return false;
}

}  // namespace engine
