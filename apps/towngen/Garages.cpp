#include "apps/towngen/Garages.h"

#include <iterator>
#include <string>

#include "apps/towngen/Nodes.h"

namespace towngen {
namespace {

using namespace layout;

struct Shed {
  const char* name;
  int garageId;
  double z;
};

// Across the town from the property yards, one north and one south of the middle street.
constexpr Shed kSheds[] = {{"GarageNorth", 1, 30}, {"GarageSouth", 2, -30}};
constexpr double kShedX = -140;
constexpr double kDepth = 8, kWidth = 5.5, kHeight = 3.2, kWall = 0.3;
constexpr const char* kWallColor = "#90a4ae";

Json ShedObject(const Shed& s) {
  // The open side faces east, toward the ring road.
  Json shed = Object(s.name, {kShedX, kGroundTop, s.z});
  const double halfD = kDepth / 2, halfW = kWidth / 2;
  Child(shed, SolidBox("Back", {-halfD, kHeight / 2, 0}, {kWall, kHeight, kWidth}, kWallColor));
  Child(shed, SolidBox("North", {0, kHeight / 2, halfW}, {kDepth, kHeight, kWall}, kWallColor));
  Child(shed, SolidBox("South", {0, kHeight / 2, -halfW}, {kDepth, kHeight, kWall}, kWallColor));
  Child(shed, SolidBox("Roof", {0, kHeight + kWall / 2, 0}, {kDepth + 0.4, kWall, kWidth + 0.4}, "#546e7a"));
  Add(Child(shed, Object("Floor", {0, 0.01, 0})), Mesh("box", {kDepth, 0.02, kWidth - 2 * kWall}, "#607d8b"));
  // A vehicle is in the garage while its body overlaps this volume.
  // It faces out of the open side, and so does a vehicle it puts back.
  Json& bay = Child(shed, Object("Bay", {0, 0, 0}));
  Yaw(bay, 90);
  Add(bay, Trigger({kWidth - 2 * kWall - 0.2, 2.4, kDepth - 0.6}, {0, 1.2, 0}));
  Add(bay, Json{{"type", "Garage"}, {"garageId", s.garageId}});
  // The garage's point: a marker the look ray never meets, so it offers no button.
  Json& point = Child(shed, Object("Point", {halfD + 1, kGroundTop, halfW + 0.8}));
  Tag(point, "Propt");
  Add(point, Json{{"type", "GaragePoint"}});
  Add(Child(point, Object("Sign", {0, 1.2, 0})), Mesh("box", {0.1, 0.6, 1.2}, "#ffca28"));
  return shed;
}

}  // namespace

Json GaragesObject() {
  Json garages = Object("Garages");
  for (const Shed& s : kSheds) Child(garages, ShedObject(s));
  return garages;
}

void LinkGarages(Json& shop) {
  Json list = Json::array();
  for (const Shed& s : kSheds) list.push_back(std::string("/Town/Garages/") + s.name + "/Bay");
  for (Json& component : shop["components"])
    if (component["type"] == "Inventory") component["garages"] = list;
}

std::vector<Marker> GaragePlaces() {
  using layout::kGroundTop;
  std::vector<Marker> places;
  for (const Shed& s : kSheds) places.push_back({"Garage", {kShedX, kGroundTop, s.z}});
  return places;
}

}  // namespace towngen
