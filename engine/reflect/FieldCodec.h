/*
 * Turns typed fields into dynamic Values and back, and reads them from JSON, through FieldCodec
 * specialisations picked at compile time. Enums, references and lists are handled by partial
 * specialisations that lean on other parts: enums pass JSON numbers to the int codec, lists call
 * their item type's codec for each element, and references ask the LoadContext to find an object.
 * These three report failure by returning false with a message in `error`, and they write `out`
 * only once the whole read has succeeded, so a failed read keeps the field's old value.
 */
#pragma once
// How each field type converts to and from a Value and a content file's JSON.
// Modules add specialisations for their own asset types.
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Value.h"

namespace engine {

using Json = nlohmann::json;

// Enable is there for std::enable_if_t, which lets a partial specialisation apply to a whole
// family of types, as the enum one below does. The primary template has no body, so using an
// unsupported type stops the build instead of failing during a load.
template <class T, class Enable = void>
struct FieldCodec;  // no codec: the type cannot be registered as a field

/// Optional names for an enum's values in content files; specialise with a
/// `static constexpr const char* names[]` listing value 0, 1, ...
template <class E>
struct EnumNames {
  // A specialisation that lists names must also set this to true, because FromName looks at
  // `names` only under that test.
  static constexpr bool defined = false;
};

namespace codec {
bool JsonNumber(const Json& j, float& out);
bool JsonVector(const Json& j, float* out, int count);
std::string JsonKind(const Json& j);
}  // namespace codec

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  static Value ToValue(bool v) { return Value(v); }
  static bool FromValue(const Value& v, bool& out, std::string& error);
  static bool FromJson(const Json& j, bool& out, LoadContext&, std::string& error);
};

template <>
struct FieldCodec<int> {
  static std::string Name() { return "int"; }
  static Value ToValue(int v) { return Value(v); }
  static bool FromValue(const Value& v, int& out, std::string& error);
  static bool FromJson(const Json& j, int& out, LoadContext&, std::string& error);
};

template <>
struct FieldCodec<float> {
  static std::string Name() { return "float"; }
  static Value ToValue(float v) { return Value(v); }
  static bool FromValue(const Value& v, float& out, std::string& error);
  static bool FromJson(const Json& j, float& out, LoadContext&, std::string& error);
};

template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "string"; }
  static Value ToValue(const std::string& v) { return Value(v); }
  static bool FromValue(const Value& v, std::string& out, std::string& error);
  static bool FromJson(const Json& j, std::string& out, LoadContext&, std::string& error);
};

template <>
struct FieldCodec<Vec2> {
  static std::string Name() { return "Vec2"; }
  static Value ToValue(Vec2 v) { return Value(v); }
  static bool FromValue(const Value& v, Vec2& out, std::string& error);
  static bool FromJson(const Json& j, Vec2& out, LoadContext&, std::string& error);
};

template <>
struct FieldCodec<Vec3> {
  static std::string Name() { return "Vec3"; }
  static Value ToValue(Vec3 v) { return Value(v); }
  static bool FromValue(const Value& v, Vec3& out, std::string& error);
  static bool FromJson(const Json& j, Vec3& out, LoadContext&, std::string& error);
};

template <>
struct FieldCodec<Vec4> {
  static std::string Name() { return "Vec4"; }
  static Value ToValue(Vec4 v) { return Value(v); }
  static bool FromValue(const Value& v, Vec4& out, std::string& error);
  static bool FromJson(const Json& j, Vec4& out, LoadContext&, std::string& error);
};

/// Rotations: Euler angles [x, y, z] in content and on the console, or [x, y, z, w].
template <>
struct FieldCodec<Quat> {
  static std::string Name() { return "Quat"; }
  static Value ToValue(Quat v) { return Value(v); }
  static bool FromValue(const Value& v, Quat& out, std::string& error);
  static bool FromJson(const Json& j, Quat& out, LoadContext&, std::string& error);
};

/// Colours: [r, g, b] or [r, g, b, a] with components 0..1, or "#rrggbb[aa]".
template <>
struct FieldCodec<Color> {
  static std::string Name() { return "Color"; }
  static Value ToValue(Color v) { return Value(v); }
  static bool FromValue(const Value& v, Color& out, std::string& error);
  static bool FromJson(const Json& j, Color& out, LoadContext&, std::string& error);
};

// Matches enum types through std::is_enum_v, so a new enum needs no codec of its own. EnumNames is
// needed only if its values are to be written as names.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Name() { return "enum"; }
  // The value travels as its number even when names exist, so a Value made from an enum prints as
  // 2, not as a name.
  static Value ToValue(E v) { return Value(static_cast<int>(v)); }
  static bool FromValue(const Value& v, E& out, std::string& error) {
    int i;
    // Text can only be a name here: ParseValue has already turned a typed 2 into an int, which
    // takes the numeric path below.
    if (auto text = v.As<std::string>()) return FromName(*text, out, error);
    // ToInt also takes a float without a fraction, so 2.0 is read as 2, while 2.5 and true are
    // refused. The comma operator stores the message and then returns false.
    if (!v.ToInt(i)) return error = "expected a whole number, got " + v.KindName(), false;
    out = static_cast<E>(i);
    return true;
  }
  static bool FromJson(const Json& j, E& out, LoadContext& context, std::string& error) {
    if (j.is_string()) return FromName(j.get<std::string>(), out, error);
    int i;
    if (!FieldCodec<int>::FromJson(j, i, context, error)) return false;
    out = static_cast<E>(i);
    return true;
  }

 private:
  // Names must match exactly, case included, and a name's position becomes the enum's value: with
  // names "off", "on", the text "on" stops at i = 1 and gives the enumerator numbered 1. The list
  // therefore has to follow the enum's numbering from 0 without gaps.
  static bool FromName(const std::string& name, E& out, std::string& error) {
    // Without EnumNames there is no `names` member to compile against, so if constexpr drops the
    // loop and every name ends in the error below.
    if constexpr (EnumNames<E>::defined) {
      int i = 0;
      for (const char* n : EnumNames<E>::names) {
        if (name == n) return out = static_cast<E>(i), true;
        ++i;
      }
    }
    error = "unknown value '" + name + "'";
    return false;
  }
};

/// References to scene objects and components: a path in content.
template <class T>
struct FieldCodec<Ref<T>> {
  // The text from typeid is implementation-defined, so it can differ between compilers and is no
  // stable key.
  static std::string Name() { return std::string("Ref<") + typeid(T).name() + ">"; }
  // Value holds object pointers as Object*, so the exact type is lost here and FromValue has to
  // recover it with a dynamic_cast.
  static Value ToValue(const Ref<T>& v) { return Value(static_cast<Object*>(v.Get())); }
  static bool FromValue(const Value& v, Ref<T>& out, std::string& error) {
    if (v.IsNone()) return out = nullptr, true;
    auto o = v.As<Object*>();
    if (!o) return error = "expected an object, got " + v.KindName(), false;
    T* typed = dynamic_cast<T*>(*o);
    // A null Object* is accepted and clears the reference; only a non-null pointer that fails the
    // cast is an error.
    if (*o && !typed) return error = "the object is of the wrong kind", false;
    out = typed;
    return true;
  }
  static bool FromJson(const Json& j, Ref<T>& out, LoadContext& context, std::string& error) {
    // JSON null and "" both clear the reference without asking the context.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return out = nullptr, true;
    if (!j.is_string()) return error = "expected a path, got " + codec::JsonKind(j), false;
    // The predicate lets the context choose by type, so a path to a scene object is enough to
    // reach the component of type T on it. On failure the context has already filled `error`.
    Object* o = context.ResolveReference(
        j.get<std::string>(), [](Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; },
        error);
    if (!o) return false;
    out = dynamic_cast<T*>(o);
    return true;
  }
};

// The item type may itself be a list, so codecs nest: a list of int lists is named "list of list
// of int".
template <class T>
struct FieldCodec<std::vector<T>> {
  using Item = FieldCodec<T>;
  static std::string Name() { return "list of " + Item::Name(); }
  static Value ToValue(const std::vector<T>& v) {
    ValueList list;
    list.reserve(v.size());
    for (const auto& item : v) list.push_back(Item::ToValue(item));
    return Value(std::move(list));
  }
  static bool FromValue(const Value& v, std::vector<T>& out, std::string& error) {
    auto list = v.As<ValueList>();
    if (!list) return error = "expected a list, got " + v.KindName(), false;
    // Items are default-constructed and then overwritten, so T needs a default constructor.
    // Filling a local list means a bad item halfway through does not leave `out` partly changed.
    std::vector<T> result(list->size());
    for (size_t i = 0; i < list->size(); ++i)
      if (!Item::FromValue((*list)[i], result[i], error)) return error = At(i) + error, false;
    out = std::move(result);
    return true;
  }
  static bool FromJson(const Json& j, std::vector<T>& out, LoadContext& context, std::string& error) {
    if (!j.is_array()) return error = "expected a list, got " + codec::JsonKind(j), false;
    std::vector<T> result(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (!Item::FromJson(j[i], result[i], context, error)) return error = At(i) + error, false;
    // The new items replace the old contents, so an empty JSON array empties the field.
    out = std::move(result);
    return true;
  }

 private:
  // Indexes count from 0, and each level of nesting adds its own prefix: a bad second number in
  // the first inner list is reported as "item 0: item 1: " followed by the item's message.
  static std::string At(size_t i) { return "item " + std::to_string(i) + ": "; }
};

}  // namespace engine
