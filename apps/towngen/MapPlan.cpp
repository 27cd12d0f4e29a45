/*
 * Collects the plan's roads, blocks, building footprints and named places into one JSON value,
 * reading the plan without changing it. MapPlan walks the blocks in plan order and uses the small
 * helpers for each rectangle, building and place. Trees and spinners are left out.
 */
#include "apps/towngen/MapPlan.h"

#include "apps/towngen/GunShop.h"
#include "apps/towngen/Garages.h"
#include "apps/towngen/Helipad.h"

namespace towngen {
namespace {

using namespace layout;

Json RectOf(double x0, double z0, double x1, double z1) { return Json::array({x0, z0, x1, z1}); }
Json RectOf(const Rect& r) { return RectOf(r.x0, r.z0, r.x1, r.z1); }

Json Footprint(const Building& b) {
  bool alongX = b.facing == Facing::North || b.facing == Facing::South;
  double hx = (alongX ? b.width : b.depth) / 2, hz = (alongX ? b.depth : b.width) / 2;
  // The half extents are swapped for east and west fronts, so the rectangle is aligned to the axes
  // and needs no rotation from its reader.
  Json out{{"rect", RectOf(b.base.x - hx, b.base.z - hz, b.base.x + hx, b.base.z + hz)}, {"color", b.color}};
  // The key is written for shops alone, so a reader must take its absence as false, unlike "park",
  // which every block carries.
  if (b.interior) out["shop"] = true;
  return out;
}

// The inner braces become an array [x, z], since their first element is a number and not a key.
Json Place(const std::string& name, double x, double z) { return Json{{"name", name}, {"position", {x, z}}}; }

}  // namespace

Json MapPlan(const TownPlan& plan) {
  Json blocks = Json::array();
  for (const Block& b : plan.blocks) {
    Json buildings = Json::array();
    for (const Building& building : b.buildings) buildings.push_back(Footprint(building));
    blocks.push_back(Json{{"name", b.name}, {"land", RectOf(b.land)}, {"lot", RectOf(b.lot)}, {"park", b.park},
                          {"buildings", buildings}});
  }
  // The order is fixed: start, lookout, districts, save points, then shops, helipad and garages.
  // Names keep their own spelling here, while the picture puts many of them in capitals.
  Json places = Json::array({Place("Start", kSpawnX, kSpawnZ), Place("Lookout", 0, kLookoutZ)});
  for (const District& d : plan.districts) places.push_back(Place(d.name, d.centre.x, d.centre.z));
  for (const Marker& s : plan.savePoints) places.push_back(Place(s.name, s.position.x, s.position.z));
  std::vector<Marker> more = ShopPlaces();
  more.push_back(HelipadPlace());
  for (const Marker& g : GaragePlaces()) more.push_back(g);
  for (const Marker& m : more) places.push_back(Place(m.name, m.position.x, m.position.z));
  return Json{{"ground", RectOf(-kGroundHalf, -kGroundHalf, kGroundHalf, kGroundHalf)},
              {"roads", {{"lines", kLines}, {"halfWidth", kRoadHalf}, {"ring", kRingOuter}}},
              {"blocks", blocks},
              {"places", places}};
}

}  // namespace towngen
