/*
 * Decides whether two console values satisfy a comparison operator. ParseOp turns the operator's
 * text into a CompareOp, and Compare then applies the first rule that fits the pair: numbers, then
 * vector-like values, then text. The bool returned by Compare says only whether the comparison
 * could be made; the outcome goes into `holds`, which stays untouched on an error.
 */
#include "engine/console/Expectation.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

// The components of a vector-like value; empty for anything else.
std::vector<float> Components(const Value& v) {
  if (auto a = v.As<Vec2>()) return {a->x, a->y};
  if (auto a = v.As<Vec3>()) return {a->x, a->y, a->z};
  // Vec4, Quat and Color all give four floats, so Compare accepts them against each other; the
  // kind itself is not compared.
  if (auto a = v.As<Vec4>()) return {a->x, a->y, a->z, a->w};
  if (auto a = v.As<Quat>()) return {a->x, a->y, a->z, a->w};
  if (auto a = v.As<Color>()) return {a->r, a->g, a->b, a->a};
  return {};
}

bool IsNumber(const Value& v) { return v.Is<int>() || v.Is<float>() || v.Is<bool>(); }

bool Equality(CompareOp op) { return op == CompareOp::Equal || op == CompareOp::NotEqual; }

bool Near(float a, float b) { return std::abs(a - b) <= Expectation::kTolerance; }

// 1.00005 and 1 differ by 0.00005, so ==, <= and >= hold while < and > do not. NaN is near
// nothing, itself included: != holds and the other operators fail.
bool CompareNumbers(float a, CompareOp op, float b) {
  // Within the tolerance counts as equal, so a < b only when clearly below.
  bool equal = Near(a, b);
  switch (op) {
    case CompareOp::Equal: return equal;
    case CompareOp::NotEqual: return !equal;
    case CompareOp::Less: return !equal && a < b;
    case CompareOp::LessEqual: return equal || a < b;
    case CompareOp::Greater: return !equal && a > b;
    case CompareOp::GreaterEqual: return equal || a > b;
  }
  return false;
}

}  // namespace

bool Expectation::ParseOp(std::string_view text, CompareOp& op) {
  static const std::pair<std::string_view, CompareOp> ops[] = {
      {"==", CompareOp::Equal}, {"!=", CompareOp::NotEqual},   {"<", CompareOp::Less},
      {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater}, {">=", CompareOp::GreaterEqual}};
  for (const auto& [name, value] : ops)
    if (text == name) return op = value, true;
  return false;
}

bool Expectation::Compare(const Value& actual, CompareOp op, const Value& expected, bool& holds,
                          std::string& error) {
  float a = 0, b = 0;
  if (IsNumber(actual) && IsNumber(expected) && actual.ToFloat(a) && expected.ToFloat(b)) {
    holds = CompareNumbers(a, op, b);
    return true;
  }
  std::vector<float> va = Components(actual), vb = Components(expected);
  // One vector is enough to enter here. Against a number or text the other side is empty, so the
  // sizes differ (3 and 0) and the error names both kinds.
  if (!va.empty() || !vb.empty()) {
    if (va.size() != vb.size())
      return error = "cannot compare " + actual.KindName() + " with " + expected.KindName(), false;
    if (!Equality(op)) return error = "vectors compare only with == and !=", false;
    bool equal = true;
    for (size_t i = 0; i < va.size(); ++i) equal = equal && Near(va[i], vb[i]);
    // Equal vectors give true == true for == and false == true for !=, so one line serves both
    // operators.
    holds = (op == CompareOp::Equal) == equal;
    return true;
  }
  // Text, names of objects, and a number against text: compared as written.
  if (!Equality(op)) return error = actual.KindName() + " values compare only with == and !=", false;
  holds = (op == CompareOp::Equal) == (actual.ToString() == expected.ToString());
  return true;
}

}  // namespace engine
