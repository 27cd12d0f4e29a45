/*
 * Groups the helicopter with its pad and two crates, and builds the camera as a separate, inactive
 * root that the game manager's override names by path. Heights build on one another from ground to
 * pad top to helicopter root, so a thicker pad lifts the helicopter with it.
 */
#include "apps/towngen/Helipad.h"

#include "apps/towngen/Nodes.h"
#include "apps/towngen/Plan.h"
#include "apps/towngen/Templates.h"

namespace towngen {
namespace {

using namespace layout;

constexpr double kPadX = 25, kPadZ = kLookoutZ;
constexpr double kPadSize = 12, kPadThickness = 0.2;
constexpr double kPadTop = kGroundTop + kPadThickness;
// The helicopter's root sits this high over what its skids stand on.
constexpr double kSkidHeight = 1.02;

Json Pad() {
  Json pad = SolidBox("Pad", {kPadX, kPadTop / 2, kPadZ}, {kPadSize, kPadThickness, kPadSize}, "#5f6368");
  // The painted H, seen from the air.
  const double paint = kPadThickness / 2 + 0.01;
  // Child positions start at the pad's centre, so a paint height of 0.11 puts these 2 cm bars
  // between 0.10 and 0.12, on the surface.
  for (int side = -1; side <= 1; side += 2)
    Add(Child(pad, Object(side < 0 ? "BarL" : "BarR", {side * 2.0, paint, 0})), Mesh("box", {0.6, 0.02, 5}, "#f5f5f5"));
  // The side bars' inner edges are at x = -1.7 and 1.7, so a length of 3.4 joins them without
  // overlapping.
  Add(Child(pad, Object("Bar", {0, paint, 0})), Mesh("box", {3.4, 0.02, 0.6}, "#f5f5f5"));
  return pad;
}

}  // namespace

Json HelipadObject() {
  Json group = Object("Helipad");
  Child(group, Pad());
  Json heli = TemplateCopy("templates/vehicles/helicopter.json", "Helicopter", {kPadX, kPadTop + kSkidHeight, kPadZ});
  Yaw(heli, 90);
  Child(group, heli);
  // Targets on the grass ahead of the nose.
  Child(group, TemplateCopy(templates::kCrate, "Crate00", {kPadX + 10, kGroundTop + 0.5, kPadZ}));
  Child(group, TemplateCopy(templates::kCrate, "Crate01", {kPadX + 11.5, kGroundTop + 0.5, kPadZ + 2}));
  return group;
}

Json HeliCamera() {
  Json rig = Object("HeliCamera");
  Inactive(rig);
  Add(rig, Json{{"type", "CameraSmoothFollow"}, {"damping", 5.0}, {"smoothRotation", true}, {"rotationDamping", 10.0}});
  Json& camera = Child(rig, Object("Camera"));
  Tag(camera, "MainCamera");
  Add(camera, Json{{"type", "Camera"}, {"fieldOfView", 60.0}, {"nearClipPlane", 0.1}, {"farClipPlane", 800.0}});
  return rig;
}

void LinkHeliCamera(Json& managers) {
  Json& components = managers["overrides"]["GameManager"]["components"];
  // Indexing creates missing levels as null, so an absent list gets its component here, while an
  // existing one keeps its other fields.
  if (!components.is_array() || components.empty()) components = Json::array({Json{{"type", "GameManager"}}});
  components[0]["heliCam"] = "/HeliCamera";
}

Marker HelipadPlace() { return {"Helipad", {kPadX, kPadTop, kPadZ}}; }

}  // namespace towngen
