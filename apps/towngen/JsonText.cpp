/*
 * Walks a JSON tree recursively and appends its text to one string. Objects add no line breaks of
 * their own; those come from arrays under the keys objects and children. Floating-point values are
 * rounded on the way out, so small calculation noise does not show up as a changed file.
 */
#include "apps/towngen/JsonText.h"

#include <cmath>
#include <cstdio>

namespace towngen {
namespace {

bool IsObjectList(const std::string& key) { return key == "objects" || key == "children"; }

void Write(const Json& value, int depth, bool expand, std::string& out);

// Depth counts enclosing arrays, not objects: items of the outermost list are indented by 2
// spaces, and items of a children list inside them by 4.
void WriteArray(const Json& array, int depth, bool expand, std::string& out) {
  if (array.empty()) return out += "[]", void();
  out += "[";
  std::string indent(static_cast<size_t>(2 * (depth + 1)), ' ');
  bool first = true;
  for (const Json& item : array) {
    if (!first) out += expand ? "," : ", ";
    if (expand) out += "\n" + indent;
    Write(item, depth + 1, false, out);
    first = false;
  }
  if (expand) out += "\n" + std::string(static_cast<size_t>(2 * depth), ' ');
  out += "]";
}

void WriteObject(const Json& object, int depth, std::string& out) {
  out += "{";
  bool first = true;
  for (const auto& [key, item] : object.items()) {
    if (!first) out += ", ";
    out += Json(key).dump() + ": ";
    if (item.is_array())
      WriteArray(item, depth, IsObjectList(key), out);
    else
      Write(item, depth, false, out);
    first = false;
  }
  out += "}";
}

void Write(const Json& value, int depth, bool expand, std::string& out) {
  if (value.is_object())
    WriteObject(value, depth, out);
  else if (value.is_array())
    WriteArray(value, depth, expand, out);
  else if (value.is_number_float())
    out += FormatNumber(value.get<double>());
  else
    out += value.dump();
}

}  // namespace

std::string FormatNumber(double value) {
  double rounded = std::round(value * 1000.0) / 1000.0;
  if (rounded == 0) return "0";  // also turns -0 into 0
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", rounded);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // The point stops the stripping of zeros: 12.500 becomes 12.5, while 100.000 is cut back to 100
  // and a point, which is dropped here.
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string WriteJson(const Json& document, const std::string& comment) {
  std::string out;
  if (!comment.empty()) out += "// " + comment + "\n";
  Write(document, 0, false, out);
  out += "\n";
  return out;
}

}  // namespace towngen
