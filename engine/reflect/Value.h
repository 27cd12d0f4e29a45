#pragma once
// A dynamically typed value: what the console reads and writes, what content
// files turn into, and what methods invoked by name take and return.
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;
struct Value;
using ValueList = std::vector<Value>;

/// A shared asset (clip, material, ...) carried by a Value.
struct AssetValue {
  std::shared_ptr<void> asset;
  std::type_index type = typeid(void);
  std::string path;
  friend bool operator==(const AssetValue& a, const AssetValue& b) { return a.asset == b.asset; }
};

struct Value {
  using Data = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Vec4, Quat,
                            Color, Object*, AssetValue, ValueList>;
  Data data;
  /// The console's words this was read from, when it read them as something
  /// other than text: a text field given "007" takes these, not the number 7.
  std::string typed;

  Value() = default;
  template <class T>
    requires std::is_constructible_v<Data, T>
  Value(T v) : data(std::move(v)) {}
  Value(const char* text) : data(std::string(text)) {}
  Value(double v) : data(static_cast<float>(v)) {}

  bool IsNone() const { return std::holds_alternative<std::monostate>(data); }
  template <class T>
  bool Is() const { return std::holds_alternative<T>(data); }
  template <class T>
  const T* As() const { return std::get_if<T>(&data); }

  /// Number as float (int, float or bool); false if not a number.
  bool ToFloat(float& out) const;
  /// Whole number (int, or a float without fraction); false otherwise.
  bool ToInt(int& out) const;

  /// Text as the console prints it: vectors as numbers separated by spaces.
  std::string ToString() const;
  /// Name of the kind held ("float", "Vec3", ...), for messages.
  std::string KindName() const;

  friend bool operator==(const Value& a, const Value& b) { return a.data == b.data; }
};

/// Reads a console argument: true/false, an int, a float, numbers joined by
/// commas (a vector of 2, 3 or 4), otherwise text. Keeps the words in `typed`.
Value ParseValue(const std::string& text);

}  // namespace engine
