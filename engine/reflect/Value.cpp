/*
 * Converts Values to numbers and text, and reads console words into Values. Parsing tries the
 * narrowest reading first and falls back to plain text, so it never fails. The number parsers
 * accept a word only if all of it is a number, which keeps words such as "5px" as text.
 */
#include "engine/reflect/Value.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Object.h"

namespace engine {
namespace {

// Whole numbers print without a fraction or exponent, so 3.0f gives "3". From 1e9 on, and for
// other values, the stream prints up to seven significant digits: 2.5f gives "2.5" and 1e9f gives
// "1e+09".
std::string FormatFloat(float v) {
  if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e9f) {
    return std::to_string(static_cast<long long>(v));
  }
  std::ostringstream out;
  out.precision(7);
  out << v;
  return out.str();
}

template <int N, class V>
std::string JoinComponents(const V& v) {
  std::string out;
  for (int i = 0; i < N; ++i) {
    if (i) out += ' ';
    out += FormatFloat(v[i]);
  }
  return out;
}

bool ParseFloat(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  // The first test refuses trailing characters, as in "1.5x". The range test comes before the
  // narrowing below, since a double such as 1e300 does not fit a float.
  if (end != text.c_str() + text.size() || errno == ERANGE || std::abs(v) > FLT_MAX) return false;
  // Reject "nan", "inf" and hex floats: console numbers are plain decimals.
  for (char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' ||
          c == 'e' || c == 'E'))
      return false;
  out = static_cast<float>(v);
  return true;
}

bool ParseInt(const std::string& text, int& out) {
  // strtol would skip leading blanks; " 5" is text, as "5 " is.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  // Where long is 64 bits, strtol accepts 3000000000 without ERANGE, so the int limits are checked
  // too. ParseUntyped then reads that word as a float.
  if (end != text.c_str() + text.size() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
    return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

bool Value::ToFloat(float& out) const {
  if (auto f = As<float>()) return out = *f, true;
  if (auto i = As<int>()) return out = static_cast<float>(*i), true;
  if (auto b = As<bool>()) return out = *b ? 1.0f : 0.0f, true;
  return false;
}

bool Value::ToInt(int& out) const {
  if (auto i = As<int>()) return out = *i, true;
  if (auto f = As<float>()) {
    // NaN fails the first test because it equals nothing, and infinity fails the second. The 2e9
    // limit lies below the largest int, 2147483647, so the cast below cannot overflow.
    if (*f != std::floor(*f) || std::abs(*f) > 2e9f) return false;
    out = static_cast<int>(*f);
    return true;
  }
  return false;
}

std::string Value::ToString() const {
  // std::visit needs a call that fits every alternative of Value::Data, so a new kind needs an
  // overload here.
  struct Printer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return FormatFloat(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Vec2& v) const { return JoinComponents<2>(v); }
    std::string operator()(const Vec3& v) const { return JoinComponents<3>(v); }
    std::string operator()(const Vec4& v) const { return JoinComponents<4>(v); }
    std::string operator()(const Quat& q) const { return JoinComponents<4>(Vec4(q.x, q.y, q.z, q.w)); }
    std::string operator()(const Color& c) const { return JoinComponents<4>(Vec4(c.r, c.g, c.b, c.a)); }
    // An object that is no longer alive prints like a null reference.
    std::string operator()(Object* o) const { return o && o->Alive() ? o->DebugName() : "null"; }
    std::string operator()(const AssetValue& a) const { return a.asset ? a.path : "null"; }
    std::string operator()(const ValueList& list) const {
      std::string out = "[";
      for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + list[i].ToString();
      return out + "]";
    }
  };
  return std::visit(Printer{}, data);
}

std::string Value::KindName() const {
  // Indexed by the variant's position, so the order must match Value::Data exactly; a new kind has
  // to be added at the same place in both.
  static const char* names[] = {"none", "bool",  "int",   "float",  "text",  "Vec2", "Vec3",
                                "Vec4", "Quat",  "Color", "object", "asset", "list"};
  return names[data.index()];
}

namespace {

Value ParseUntyped(const std::string& text) {
  if (text == "true") return Value(true);
  if (text == "false") return Value(false);
  int i;
  // Int goes before float, so "5" becomes an int and "5.0" a float.
  if (ParseInt(text, i)) return Value(i);
  float f;
  if (ParseFloat(text, f)) return Value(f);
  if (text.find(',') != std::string::npos) {
    std::vector<float> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
      // One bad or empty part turns the whole word into text: "1,,2" and "1,x" both stay as typed.
      if (!ParseFloat(part, f)) return Value(text);
      parts.push_back(f);
    }
    // getline yields no empty last part, so "1,2," would otherwise pass as the Vec2 (1, 2).
    if (text.back() == ',') return Value(text);
    if (parts.size() == 2) return Value(Vec2(parts[0], parts[1]));
    if (parts.size() == 3) return Value(Vec3(parts[0], parts[1], parts[2]));
    if (parts.size() == 4) return Value(Vec4(parts[0], parts[1], parts[2], parts[3]));
  }
  // Also reached by lists of numbers that are not 2, 3 or 4 long, such as "1,2,3,4,5".
  return Value(text);
}

}  // namespace

Value ParseValue(const std::string& text) {
  Value v = ParseUntyped(text);
  // Text needs no copy, as `data` already holds the words. For "007", `data` is the int 7 and
  // `typed` keeps "007".
  if (!v.Is<std::string>()) v.typed = text;
  return v;
}

}  // namespace engine
