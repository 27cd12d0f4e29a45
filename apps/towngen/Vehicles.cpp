#include "apps/towngen/Vehicles.h"

#include <cmath>
#include <string>

#include "apps/towngen/Nodes.h"
#include "apps/towngen/Plan.h"
#include "apps/towngen/Templates.h"

namespace towngen {
namespace {

using namespace layout;

// A wedge on the road: `rise` high over `run`, `width` wide, climbing along `yaw`.
Json Ramp(const std::string& name, V3 foot, double yaw, double run, double rise, double width) {
  const double slope = std::atan2(rise, run) * 180 / M_PI;
  const double length = std::hypot(rise, run);
  const double rad = yaw * M_PI / 180;
  V3 middle = foot + V3{std::sin(rad) * run / 2, rise / 2 - 0.15, std::cos(rad) * run / 2};
  Json ramp = Object(name, middle);
  Turn(ramp, {-slope, yaw, 0});
  Add(ramp, Box({width, 0.3, length}, "#d98c2b"));
  Add(ramp, BoxCollider({width, 0.3, length}));
  // Stripes so the ramp reads from the driver's seat.
  for (int k = -1; k <= 1; k += 2)
    Add(Child(ramp, Object(k < 0 ? "StripeL" : "StripeR", {k * width / 3, 0.16, 0})), Mesh("box", {0.3, 0.02, length}, "#f5f5f5"));
  return ramp;
}

Json Ramps() {
  Json group = Object("Ramps");
  // Up the street from the spawn, launching over the crossroads at z 60.
  Child(group, Ramp("StreetRamp", {0, kRoadTop, 44}, 0, 8, 1.4, 4));
  // On the east-west street south of the middle, toward the east.
  Child(group, Ramp("SouthRamp", {20, kRoadTop, -60}, 90, 10, 2.2, 4.5));
  return group;
}

// Fences along the kerb and trees on the pavement of the middle street's
// southern stretch, from the crossroads at z 0 toward z -60.
Json Roadside() {
  Json group = Object("Roadside");
  for (int k = 0; k < 5; ++k) {
    Json fence = TemplateCopy(templates::kFence, Numbered("Fence", static_cast<size_t>(k)),
                              {kRoadHalf + 0.4, kPavementTop + templates::kFenceLift, -14.0 - 4.2 * k});
    Yaw(fence, 90);
    Child(group, fence);
  }
  for (int k = 0; k < 4; ++k)
    Child(group, TemplateCopy(templates::kTree, Numbered("Tree", static_cast<size_t>(k)),
                              {-kRoadHalf - kPavement / 2, kPavementTop, -14.0 - 9.0 * k}));
  return group;
}

}  // namespace

Json VehiclesObject(const TownPlan& plan) {
  Json vehicles = Object("Vehicles");
  Json parked = Object("Parked");
  for (const ParkedVehicle& p : plan.parked) {
    Json car = TemplateCopy(p.templatePath, p.name, p.position);
    Yaw(car, p.yaw);
    Child(parked, car);
  }
  Child(vehicles, parked);
  Child(vehicles, Ramps());
  Child(vehicles, Roadside());
  return vehicles;
}

Json ChaseCamera() {
  Json rig = Object("CarCamera");
  Inactive(rig);
  Add(rig, Json{{"type", "CameraControl"}, {"iniHeight", 2.2}, {"iniDist", 6.5}, {"castMask", -5}, {"camAnchor", "./Anchor"}});
  Add(rig, Json{{"type", "BasicCameraInput"}, {"xInputAxis", "Camera X"}, {"yInputAxis", "Camera Y"}});
  Json& anchor = Child(rig, Object("Anchor"));
  Json& camera = Child(anchor, Object("Camera"));
  Tag(camera, "MainCamera");
  Add(camera, Json{{"type", "Camera"}, {"fieldOfView", 60.0}, {"nearClipPlane", 0.1}, {"farClipPlane", 600.0}});
  return rig;
}

void LinkChaseCamera(Json& managers) {
  managers["overrides"]["GameManager"]["components"] =
      Json::array({Json{{"type", "GameManager"}, {"carCam", "/CarCamera"}, {"carCamInput", "/CarCamera"}}});
}

}  // namespace towngen
