/*
 * Converts loose input into typed fields, from a Value or from JSON. Each conversion either writes
 * `out` and returns true, or fills `error` with what was wanted and what came, and returns false.
 * The Value side is more lenient, for instance taking 1 as true, while JSON must hold a real
 * boolean. The FromJson functions leave `out` as it was when they refuse. The frequent `return out
 * = x, true` assigns first and then returns true.
 */
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace codec {

// Takes whole and fractional numbers alike; the library does not count true and false as numbers.
bool JsonNumber(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

// The length must match exactly: [1, 2] is refused when `count` is 3. The limit of 4 is the size
// of `parts`. Callers pass the address of a vector's x, so its components must lie next to each
// other as floats.
bool JsonVector(const Json& j, float* out, int count) {
  if (!j.is_array() || static_cast<int>(j.size()) != count || count > 4) return false;
  // Read into a scratch copy so a refused list leaves the field as it was.
  float parts[4];
  for (int i = 0; i < count; ++i)
    if (!JsonNumber(j[i], parts[i])) return false;
  std::copy(parts, parts + count, out);
  return true;
}

// Gives a list's length because a wrong length is a common reason for refusal: "expected a list of
// 3 numbers, got a list of 2". The signed, unsigned and float kinds of number all reach the
// default.
std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::string: return "text";
    case Json::value_t::array: return "a list of " + std::to_string(j.size());
    case Json::value_t::object: return "an object";
    default: return "a number";
  }
}

}  // namespace codec

namespace {

// Returns false so that a caller can set the message and fail in one statement.
bool Mismatch(std::string& error, const char* wanted, const Value& got) {
  error = std::string("expected ") + wanted + ", got " + got.KindName();
  return false;
}

bool JsonMismatch(std::string& error, const char* wanted, const Json& got) {
  error = std::string("expected ") + wanted + ", got " + codec::JsonKind(got);
  return false;
}

template <int N, class V>
bool VectorFromValue(const Value& v, V& out) {
  if (auto x = v.As<V>()) return out = *x, true;
  // A colour also serves as four numbers. The test is made at compile time because a two- or
  // three-part V has no constructor taking four numbers.
  if constexpr (N == 4) {
    if (auto c = v.As<Color>()) return out = V(c->r, c->g, c->b, c->a), true;
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes #rrggbb or #rrggbbaa. These lengths leave an even number of digits, so text[i + 1] exists.
// Alpha starts at 1 and stays there when no digits give it: #ff8000 becomes 1, 128/255 (about
// 0.502), 0, 1. `out` is written only once all digits have passed, so callers can go on to report
// a mismatch.
bool ColorFromHex(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color{parts[0], parts[1], parts[2], parts[3]};
  return true;
}

}  // namespace

bool FieldCodec<bool>::FromValue(const Value& v, bool& out, std::string& error) {
  if (auto b = v.As<bool>()) return out = *b, true;
  // Whole numbers other than 0 and 1 are refused, not taken as true.
  if (auto i = v.As<int>(); i && (*i == 0 || *i == 1)) return out = *i == 1, true;
  return Mismatch(error, "true or false", v);
}

bool FieldCodec<bool>::FromJson(const Json& j, bool& out, LoadContext&, std::string& error) {
  if (!j.is_boolean()) return JsonMismatch(error, "true or false", j);
  out = j.get<bool>();
  return true;
}

bool FieldCodec<int>::FromValue(const Value& v, int& out, std::string& error) {
  if (v.ToInt(out)) return true;
  return Mismatch(error, "a whole number", v);
}

bool FieldCodec<int>::FromJson(const Json& j, int& out, LoadContext&, std::string& error) {
  // This is true for unsigned numbers as well, so the range test picks the matching 64-bit type.
  // 3000000000 gets the message with the range, not the one about the wrong kind.
  if (j.is_number_integer()) {
    // Stored as 64 bits: beyond an int it would wrap round silently.
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= INT32_MAX
                                       : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
    if (fits) return out = j.get<int>(), true;
    error = "expected a whole number from " + std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX) +
            ", got " + j.dump();
    return false;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 3.0 is taken as 3, while 3.5 is refused. The limit keeps the cast within an int, since
    // converting a larger double is undefined; NaN fails the first comparison and infinity the
    // second.
    if (d == std::floor(d) && std::abs(d) < 2e9) return out = static_cast<int>(d), true;
  }
  return JsonMismatch(error, "a whole number", j);
}

bool FieldCodec<float>::FromValue(const Value& v, float& out, std::string& error) {
  // Bools are turned away before ToFloat sees them, so true cannot end up as a number.
  if (!v.Is<bool>() && v.ToFloat(out)) return true;
  return Mismatch(error, "a number", v);
}

bool FieldCodec<float>::FromJson(const Json& j, float& out, LoadContext&, std::string& error) {
  if (codec::JsonNumber(j, out)) return true;
  return JsonMismatch(error, "a number", j);
}

bool FieldCodec<std::string>::FromValue(const Value& v, std::string& out, std::string& error) {
  if (auto s = v.As<std::string>()) return out = *s, true;
  // The console reads "007" as a number; as text it is the words typed.
  if (!v.typed.empty()) return out = v.typed, true;
  // Reached only when no typed text came with the value. A vector or colour without typed text is
  // refused.
  if (v.Is<int>() || v.Is<float>() || v.Is<bool>()) return out = v.ToString(), true;
  return Mismatch(error, "text", v);
}

bool FieldCodec<std::string>::FromJson(const Json& j, std::string& out, LoadContext&, std::string& error) {
  if (!j.is_string()) return JsonMismatch(error, "text", j);
  out = j.get<std::string>();
  return true;
}

bool FieldCodec<Vec2>::FromValue(const Value& v, Vec2& out, std::string& error) {
  if (VectorFromValue<2>(v, out)) return true;
  return Mismatch(error, "two numbers", v);
}

bool FieldCodec<Vec2>::FromJson(const Json& j, Vec2& out, LoadContext&, std::string& error) {
  if (codec::JsonVector(j, &out.x, 2)) return true;
  return JsonMismatch(error, "a list of 2 numbers", j);
}

bool FieldCodec<Vec3>::FromValue(const Value& v, Vec3& out, std::string& error) {
  if (VectorFromValue<3>(v, out)) return true;
  return Mismatch(error, "three numbers", v);
}

bool FieldCodec<Vec3>::FromJson(const Json& j, Vec3& out, LoadContext&, std::string& error) {
  if (codec::JsonVector(j, &out.x, 3)) return true;
  return JsonMismatch(error, "a list of 3 numbers", j);
}

bool FieldCodec<Vec4>::FromValue(const Value& v, Vec4& out, std::string& error) {
  if (VectorFromValue<4>(v, out)) return true;
  return Mismatch(error, "four numbers", v);
}

bool FieldCodec<Vec4>::FromJson(const Json& j, Vec4& out, LoadContext&, std::string& error) {
  if (codec::JsonVector(j, &out.x, 4)) return true;
  return JsonMismatch(error, "a list of 4 numbers", j);
}

bool FieldCodec<Quat>::FromValue(const Value& v, Quat& out, std::string& error) {
  // The kind decides the meaning: three numbers are Euler angles, four are a quaternion in x, y,
  // z, w order. Quat's constructor takes w first, hence the reordering. Four given numbers seldom
  // have length 1 and a rotation needs it, so they are normalized: 0,0,0,2 becomes 0,0,0,1.
  if (auto q = v.As<Quat>()) return out = *q, true;
  if (auto e = v.As<Vec3>()) return out = math::Euler(*e), true;
  if (auto q4 = v.As<Vec4>()) return out = glm::normalize(Quat(q4->w, q4->x, q4->y, q4->z)), true;
  return Mismatch(error, "Euler angles x,y,z", v);
}

bool FieldCodec<Quat>::FromJson(const Json& j, Quat& out, LoadContext&, std::string& error) {
  float f[4];
  // The list's length picks the form. A refused first try leaves `f` unwritten, so the second
  // starts afresh.
  if (codec::JsonVector(j, f, 3)) return out = math::Euler(f[0], f[1], f[2]), true;
  if (codec::JsonVector(j, f, 4)) return out = glm::normalize(Quat(f[3], f[0], f[1], f[2])), true;
  return JsonMismatch(error, "Euler angles [x, y, z]", j);
}

bool FieldCodec<Color>::FromValue(const Value& v, Color& out, std::string& error) {
  // Three numbers give an opaque colour. Components are not clamped, so values above 1 pass
  // through.
  if (auto c = v.As<Color>()) return out = *c, true;
  if (auto c4 = v.As<Vec4>()) return out = Color{c4->x, c4->y, c4->z, c4->w}, true;
  if (auto c3 = v.As<Vec3>()) return out = Color{c3->x, c3->y, c3->z, 1}, true;
  if (auto s = v.As<std::string>(); s && ColorFromHex(*s, out)) return true;
  return Mismatch(error, "a colour r,g,b[,a]", v);
}

bool FieldCodec<Color>::FromJson(const Json& j, Color& out, LoadContext&, std::string& error) {
  // Starting from ones makes alpha 1 for a list of three: [1, 0.5, 0] becomes 1, 0.5, 0, 1.
  float f[4] = {1, 1, 1, 1};
  if (codec::JsonVector(j, f, 3) || codec::JsonVector(j, f, 4)) return out = Color{f[0], f[1], f[2], f[3]}, true;
  if (j.is_string() && ColorFromHex(j.get<std::string>(), out)) return true;
  return JsonMismatch(error, "a colour [r, g, b, a] or \"#rrggbb\"", j);
}

}  // namespace engine
