#pragma once
// What the engine knows about a component class: its name, its base, how to make
// one, and the fields and methods registered for content, the console, UI
// bindings and animation events.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/Value.h"

namespace engine {

class Object;
class LoadContext;

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<Value(const Object&)> get;
  /// Sets from a value; false with a message when the value does not fit.
  std::function<bool(Object&, const Value&, std::string& error)> set;
  /// Sets from a content file's JSON; references resolve through the context.
  std::function<bool(Object&, const nlohmann::json&, LoadContext&, std::string& error)> load;
  /// Computed values (a remaining distance, say): readable, never set or copied.
  bool readOnly = false;
};

struct MethodInfo {
  std::string name;
  int arity = 0;
  /// Calls the method; `result` stays none for methods without a result.
  std::function<bool(Object&, std::span<const Value> args, Value& result, std::string& error)> call;
};

class TypeInfo {
 public:
  using Factory = std::function<std::unique_ptr<Object>()>;
  TypeInfo(std::string name, const TypeInfo* base, Factory factory);

  const std::string& Name() const { return name_; }
  const TypeInfo* Base() const { return base_; }
  bool IsA(const TypeInfo& other) const;
  /// False for abstract classes, which content cannot make.
  bool CanCreate() const { return static_cast<bool>(factory_); }
  std::unique_ptr<Object> Create() const;

  /// Looks a field or method up here and in the bases.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  /// All fields, bases first.
  std::vector<const FieldInfo*> AllFields() const;
  std::vector<const MethodInfo*> AllMethods() const;

  void AddField(FieldInfo field);
  /// Refuses, from the console and from content, any number outside `min`
  /// .. `max` for the field added last.
  void LimitLastField(double min, double max);
  void AddMethod(MethodInfo method);

 private:
  std::string name_;
  const TypeInfo* base_;
  Factory factory_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

/// Every registered class by name.
class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(const TypeInfo& type);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::vector<const TypeInfo*> types_;
};

/// Calls a registered method by name, logging a clear error (never crashing)
/// when the class has no such method or the arguments do not fit.
bool InvokeByName(Object& target, const TypeInfo& type, std::string_view method,
                  std::span<const Value> args = {}, Value* result = nullptr);

}  // namespace engine
