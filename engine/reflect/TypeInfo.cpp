/*
 * Describes classes at run time, so that objects can be made and their fields and methods found by
 * name. Each description points to its base: lookups walk up that chain, while the listings
 * recurse to the root first. Fields and methods are added one at a time, and a range applies to
 * the newest field, so it must follow the AddField it belongs to.
 */
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// The root of the chain: no base ends every walk, and the empty factory makes Create return null.
const TypeInfo& Object::StaticType() {
  static const TypeInfo info("Object", nullptr, {});
  return info;
}

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Factory factory)
    : name_(std::move(name)), base_(base), factory_(std::move(factory)) {}

// Compares addresses, not names, so a class must have exactly one TypeInfo.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

std::unique_ptr<Object> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

// The most derived match wins, so a field hides one of the same name in a base. The pointer aims
// into a vector that a later AddField may reallocate.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& m : t->methods_)
      if (m.name == name) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out = base_ ? base_->AllFields() : std::vector<const FieldInfo*>{};
  for (const auto& f : fields_) out.push_back(&f);
  return out;
}

std::vector<const MethodInfo*> TypeInfo::AllMethods() const {
  std::vector<const MethodInfo*> out = base_ ? base_->AllMethods() : std::vector<const MethodInfo*>{};
  for (const auto& m : methods_) out.push_back(&m);
  return out;
}

void TypeInfo::AddField(FieldInfo field) { fields_.push_back(std::move(field)); }
void TypeInfo::AddMethod(MethodInfo method) { methods_.push_back(std::move(method)); }

namespace {

std::string RangeText(double min, double max) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g to %.10g", min, max);
  return text;
}

// Whether a number lies in the range; what is no number is left to the field.
bool InRange(const Value& v, double min, double max) {
  // Ints are compared as ints because a float would round large ones: 16777217 becomes 16777216.
  int whole = 0;
  if (v.Is<int>() && v.ToInt(whole)) return whole >= min && whole <= max;
  float number = 0;
  // ToFloat also accepts bools, hence the exclusion. NaN fails both comparisons and is refused.
  if (!v.Is<bool>() && v.ToFloat(number)) return number >= min && number <= max;
  return true;
}

}  // namespace

void TypeInfo::LimitLastField(double min, double max) {
  if (fields_.empty()) return;
  FieldInfo& field = fields_.back();
  std::string range = RangeText(min, max);
  // The old setter moves into the new closure, which runs it only after the check passes. Limiting
  // a field twice therefore nests the checks, and a number must satisfy both ranges.
  field.set = [set = std::move(field.set), min, max, range](Object& o, const Value& v, std::string& error) {
    if (!InRange(v, min, max)) {
      error = v.ToString() + " is outside " + range;
      return false;
    }
    return set(o, v, error);
  };
  field.load = [load = std::move(field.load), min, max, range](Object& o, const nlohmann::json& j,
                                                               LoadContext& context, std::string& error) {
    // Only a bare JSON number is checked; numbers inside an array go straight to the field's own
    // loader.
    if (j.is_number() && !(j.get<double>() >= min && j.get<double>() <= max)) {
      error = j.dump() + " is outside " + range;
      return false;
    }
    return load(o, j, context, error);
  };
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

// The first type registered under a name stays, and later ones are ignored. Only the address is
// kept, so the type must outlive the registry's use of it.
void TypeRegistry::Add(const TypeInfo& type) {
  if (Find(type.Name())) return;
  types_.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = std::find_if(types_.begin(), types_.end(), [&](auto* t) { return t->Name() == name; });
  return it == types_.end() ? nullptr : *it;
}

std::vector<const TypeInfo*> TypeRegistry::All() const { return types_; }

bool InvokeByName(Object& target, const TypeInfo& type, std::string_view method,
                  std::span<const Value> args, Value* result) {
  const MethodInfo* m = type.FindMethod(method);
  if (!m) {
    Log::Error(type.Name(), " has no method '", method, "' (called on ", target.DebugName(), ")");
    return false;
  }
  // Takes the result when the caller passed no place for it, since call needs a reference.
  Value ignored;
  std::string error;
  if (!m->call(target, args, result ? *result : ignored, error)) {
    Log::Error(type.Name(), ".", method, ": ", error);
    return false;
  }
  return true;
}

}  // namespace engine
