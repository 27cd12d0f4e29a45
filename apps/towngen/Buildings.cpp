#include "apps/towngen/Buildings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apps/towngen/Nodes.h"

namespace towngen {
namespace {

constexpr double kWall = 0.3;
constexpr double kDoorWidth = 1.6, kDoorHeight = 2.4;
constexpr double kStorey = 3.2;
const char* const kGlass = "#2f4f6f";
const char* const kRoof = "#6e6a66";

// Glass that lights up at night: every window shares one material, lit by the effects manager.
Json WindowGlass(V3 size) {
  Json glass = Box(size, kGlass);
  glass["sharedMaterial"] = "materials/town/window.json";
  return glass;
}

// Everything is in the building's own frame: origin on the ground at the
// middle of the footprint, front towards +z.

void AddWindows(Json& root, const Building& b) {
  const double front = b.depth / 2 + 0.03;
  Add(Child(root, Object("Entrance", {0, kDoorHeight / 2, front})), Box({1.8, kDoorHeight, 0.08}, "#3b2f2a"));
  int storeys = std::min(static_cast<int>(b.height / kStorey), 9);
  for (int f = 1; f < storeys; ++f)
    Add(Child(root, Object("Windows" + std::to_string(f), {0, kStorey * f + 1.4, front})),
        WindowGlass({b.width - 1.6, 1.3, 0.08}));
}

Json Solid(const Building& b) {
  Json root = Object(b.name, b.base);
  Yaw(root, YawOf(b.facing));
  Child(root, SolidBox("Body", {0, b.height / 2, 0}, {b.width, b.height, b.depth}, b.color));
  Add(Child(root, Object("Roof", {0, b.height + 0.2, 0})), Box({b.width + 0.4, 0.4, b.depth + 0.4}, kRoof));
  AddWindows(root, b);
  return root;
}

// The door turns about its hinge at the left of the doorway; open, it swings inwards.
Json Door(const Building& b) {
  Json door = Object("Door", {-kDoorWidth / 2, 0, b.depth / 2 - kWall / 2});
  Tag(door, "HDoor");
  Add(door, BoxCollider({kDoorWidth, kDoorHeight, 0.08}, {kDoorWidth / 2, kDoorHeight / 2, 0}));
  Add(Child(door, Object("Panel", {kDoorWidth / 2, kDoorHeight / 2, 0})), Box({kDoorWidth, kDoorHeight, 0.08}, "#6b4226"));
  return door;
}

// The television that takes the hidden cassette; its first child is the picture.
Json Television(const Building& b) {
  Json tv = Object("Tv", {b.width / 4, 1.4, -b.depth / 2 + kWall + 0.35});
  Tag(tv, "Tv");
  Add(tv, Box({1.4, 0.85, 0.12}, "#151515"));
  Add(tv, Trigger({1.6, 1.1, 0.6}));
  Json& picture = Child(tv, Object("Picture", {0, 0, 0.07}));
  Inactive(picture);
  Add(picture, Box({1.2, 0.65, 0.02}, "#7fd3ff"));
  return tv;
}

constexpr double kCounterTop = 1.0;
double CounterZ(const Building& b) { return -b.depth / 2 + 1.6; }

// A radio on the counter, to be hit.
Json Radio(const Building& b) {
  return Json{{"template", "templates/props/radio.json"},
              {"transform", {{"position", Vec({-b.width / 8, kCounterTop, CounterZ(b)})}, {"rotation", Vec({0, 20, 0})}}}};
}

// The cassette lies on the floor in the corner behind the counter.
Json Cassette(const Building& b) {
  return Json{{"template", "templates/props/cassette.json"},
              {"transform", {{"position", Vec({b.width / 2 - kWall - 0.6, 0.06, -b.depth / 2 + kWall + 0.5})},
                             {"rotation", Vec({0, 35, 0})}}}};
}

Json Shop(const Building& b) {
  const double w = b.width, d = b.depth, h = b.height;
  const std::string wall = b.color;
  Json root = Object(b.name, b.base);
  Yaw(root, YawOf(b.facing));
  Child(root, SolidBox("WallBack", {0, h / 2, -d / 2 + kWall / 2}, {w, h, kWall}, wall));
  Child(root, SolidBox("WallLeft", {-w / 2 + kWall / 2, h / 2, 0}, {kWall, h, d - 2 * kWall}, wall));
  Child(root, SolidBox("WallRight", {w / 2 - kWall / 2, h / 2, 0}, {kWall, h, d - 2 * kWall}, wall));
  const double side = w / 2 - kDoorWidth / 2, front = d / 2 - kWall / 2;
  Child(root, SolidBox("WallFrontLeft", {-(w / 2 + kDoorWidth / 2) / 2, h / 2, front}, {side, h, kWall}, wall));
  Child(root, SolidBox("WallFrontRight", {(w / 2 + kDoorWidth / 2) / 2, h / 2, front}, {side, h, kWall}, wall));
  Child(root, SolidBox("Lintel", {0, (kDoorHeight + h) / 2, front}, {kDoorWidth, h - kDoorHeight, kWall}, wall));
  Child(root, SolidBox("Roof", {0, h + 0.15, 0}, {w + 0.4, 0.3, d + 0.4}, kRoof));
  Add(Child(root, Object("ShopSign", {0, 3.5, d / 2 + 0.1})), Box({w * 0.6, 0.8, 0.1}, Shade(b.color, 0.6)));
  Child(root, SolidBox("Counter", {0, kCounterTop / 2, CounterZ(b)}, {w * 0.5, kCounterTop, 0.8}, "#7a5c3e"));
  Child(root, Door(b));
  Json& inside = Child(root, Object("Interior"));
  Tag(inside, "Inter");
  Add(inside, Trigger({w - 2 * kWall - 0.2, 3, d - 2 * kWall - 0.2}, {0, 1.5, 0}));
  if (b.tv) {
    Child(root, Television(b));
    Child(root, Radio(b));
  }
  if (b.cassette) Child(root, Cassette(b));
  return root;
}

}  // namespace

Json BuildingObject(const Building& building) { return building.interior ? Shop(building) : Solid(building); }

}  // namespace towngen
