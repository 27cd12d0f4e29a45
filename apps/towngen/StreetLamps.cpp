#include "apps/towngen/StreetLamps.h"

#include <cstdio>

#include "apps/towngen/Nodes.h"
#include "apps/towngen/Plan.h"

namespace towngen {
namespace {

using namespace layout;

const char* const kIron = "#3a3f44";
const char* const kBulb = "#fff2b0";
constexpr double kHeight = 4.2;
constexpr double kFromKerb = 0.4;

Json StreetLamp(const char* name, V3 base, double yaw) {
  Json lamp = Object(name, base);
  Yaw(lamp, yaw);
  Add(lamp, BoxCollider({0.2, kHeight, 0.2}, {0, kHeight / 2, 0}));
  Add(Child(lamp, Object("Post", {0, kHeight / 2, 0})), Box({0.15, kHeight, 0.15}, kIron));
  // The arm reaches over the road; the bulb hangs under its end.
  Add(Child(lamp, Object("Arm", {0, kHeight, 0.6})), Box({0.12, 0.12, 1.3}, kIron));
  Json bulb = Box({0.45, 0.15, 0.3}, kBulb);
  bulb["sharedMaterial"] = "materials/town/lamp.json";
  Json& bulbObject = Add(Child(lamp, Object("Bulb", {0, kHeight - 0.12, 1.1})), bulb);
  // The light it throws on the street; the renderer lets it show as the sun sets.
  Json light = {{"component", "Light"}, {"type", "Point"}, {"color", kBulb}, {"range", 11}, {"intensity", 1.3}};
  Add(bulbObject, light);
  return lamp;
}

}  // namespace

Json StreetLampsObject() {
  Json lamps = Object("StreetLamps");
  const double kerb = kRoadHalf + kFromKerb;
  int n = 0;
  for (int line = 0; line < kLineCount; ++line)
    for (int seg = 0; seg + 1 < kLineCount; ++seg) {
      const double at = kLines[line], mid = (kLines[seg] + kLines[seg + 1]) / 2;
      const double side = (line + seg) % 2 == 0 ? 1 : -1;
      char name[32];
      // Along x: the lamp stands north or south of the road and leans over it.
      std::snprintf(name, sizeof name, "LampX%02d", n);
      Child(lamps, StreetLamp(name, {mid, kPavementTop, at + side * kerb}, side > 0 ? 180 : 0));
      std::snprintf(name, sizeof name, "LampZ%02d", n++);
      Child(lamps, StreetLamp(name, {at + side * kerb, kPavementTop, mid}, side > 0 ? 270 : 90));
    }
  return lamps;
}

}  // namespace towngen
