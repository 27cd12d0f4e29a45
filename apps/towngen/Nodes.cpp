/*
 * Builds scene content as JSON values, from single components up to whole objects. The makers
 * return new values, and the setters change the object they are given and return it, so calls can
 * be nested. Child is the exception, as it returns the new child instead of the parent. Keys such
 * as "transform", "components" and "children" come into being on first use, so an object holds
 * only what was set on it.
 */
#include "apps/towngen/Nodes.h"

#include <algorithm>
#include <cstdio>

namespace towngen {

Json Vec(V3 v) { return Json::array({v.x, v.y, v.z}); }

Json Object(const std::string& name) { return Json{{"name", name}}; }

Json Object(const std::string& name, V3 position) {
  Json o = Object(name);
  At(o, position);
  return o;
}

Json& At(Json& object, V3 position) {
  // Only the position is replaced; a rotation or scale already in the transform stays.
  object["transform"]["position"] = Vec(position);
  return object;
}

Json& Turn(Json& object, V3 eulerDegrees) {
  object["transform"]["rotation"] = Vec(eulerDegrees);
  return object;
}

// Zero writes nothing, which keeps the output short, but it also means that Yaw(object, 0) does
// not undo an earlier turn.
Json& Yaw(Json& object, double degrees) { return degrees == 0 ? object : Turn(object, {0, degrees, 0}); }

Json& Scale(Json& object, double scale) {
  object["transform"]["scale"] = scale;
  return object;
}

Json& Tag(Json& object, const std::string& tag) {
  object["tag"] = tag;
  return object;
}

Json& Inactive(Json& object) {
  object["active"] = false;
  return object;
}

Json& Add(Json& object, Json component) {
  // A missing key starts as null, and push_back turns null into an array, so the first component
  // needs no special case.
  object["components"].push_back(std::move(component));
  return object;
}

Json& Child(Json& object, Json child) {
  Json& children = object["children"];
  children.push_back(std::move(child));
  // The reference points into the parent's array. Adding another child to the same parent may move
  // the elements, so finish with this one first.
  return children.back();
}

Json Mesh(const std::string& mesh, V3 scale, const std::string& color) {
  return Json{{"type", "MeshRenderer"}, {"mesh", mesh}, {"meshScale", Vec(scale)}, {"color", color}};
}

Json Box(V3 size, const std::string& color) { return Mesh("box", size, color); }

Json BoxCollider(V3 size, V3 center) {
  Json c{{"type", "BoxCollider"}, {"size", Vec(size)}};
  // A centre at the origin is left out, so the key appears only for boxes set off from their
  // object.
  if (center.x != 0 || center.y != 0 || center.z != 0) c["center"] = Vec(center);
  return c;
}

Json Trigger(V3 size, V3 center) {
  Json c = BoxCollider(size, center);
  c["isTrigger"] = true;
  return c;
}

Json NavGround(V3 size, int area, V3 center) {
  Json g{{"type", "NavGeometry"}, {"size", Vec(size)}};
  // Areas the engine names are written by name, content's own ones by number.
  const char* names[] = {"Walkable", "NotWalkable", "Jump", "Pavement", "Road"};
  // The index must match the area constants in Nodes.h: 3 gives "Pavement" and 4 gives "Road",
  // while 7 is written as the number 7. A new name needs this bound raised too.
  if (area >= 0 && area < 5)
    g["area"] = names[area];
  else
    g["area"] = area;
  if (center.x != 0 || center.y != 0 || center.z != 0) g["center"] = Vec(center);
  return g;
}

Json NavObstacle(V3 size, V3 center) {
  Json g{{"type", "NavGeometry"}, {"size", Vec(size)}, {"walkable", false}};
  if (center.x != 0 || center.y != 0 || center.z != 0) g["center"] = Vec(center);
  return g;
}

Json TemplateCopy(const std::string& path, const std::string& name, V3 position) {
  Json copy{{"template", path}, {"name", name}};
  At(copy, position);
  return copy;
}

std::string Numbered(const char* prefix, size_t n) {
  char out[32];
  // Two digits are a minimum, not a limit: 7 gives "07" and 120 gives "120". The result is cut at
  // 31 characters.
  std::snprintf(out, sizeof out, "%s%02zu", prefix, n);
  return out;
}

std::string Shade(const std::string& hex, double factor) {
  // Channels that cannot be read stay 0, so a text not in the #rrggbb form comes out black.
  unsigned rgb[3] = {0, 0, 0};
  std::sscanf(hex.c_str(), "#%02x%02x%02x", &rgb[0], &rgb[1], &rgb[2]);
  char out[8];
  // Adding 0.5 rounds to the nearest whole number: "#804020" at 0.5 becomes "#402010". The clamp
  // keeps a bright channel within two hex digits, as 200 times 1.5 would be 300, and so the result
  // fits the 8 bytes of out.
  auto channel = [factor](unsigned c) { return std::clamp(static_cast<int>(c * factor + 0.5), 0, 255); };
  std::snprintf(out, sizeof out, "#%02x%02x%02x", channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
  return out;
}

Json SolidBox(const std::string& name, V3 centre, V3 size, const std::string& color) {
  Json o = Object(name, centre);
  Add(o, Box(size, color));
  Add(o, BoxCollider(size));
  // All three components take the same size and no centre, so what is seen, what is hit and what
  // navigation avoids coincide.
  Add(o, NavObstacle(size));
  return o;
}

}  // namespace towngen
