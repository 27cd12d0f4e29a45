/*
 * Paints the plan from above in layers, where later shapes cover earlier ones: grass, roads, lots
 * with their roofs and trees, and save points last so that nothing hides them. The canvas takes
 * world coordinates in metres.
 */
#include "apps/towngen/GameMap.h"

#include "apps/towngen/PlanCanvas.h"

namespace towngen {
namespace {

using namespace layout;

const Rgb kGrass = Hex("#7d9a5e"), kLot = Hex("#c9bea5"), kPark = Hex("#6c9c53"), kTree = Hex("#335d2b"),
          kSave = Hex("#2f7fe0");
const RoadColours kRoads{Hex("#b9b5ab"), Hex("#3f4246"), Hex("#d9c25e"), 0.3};

// A roof with a darker rim, so neighbouring buildings read apart.
void Roof(PlanCanvas& p, double x0, double z0, double x1, double z1, Rgb c) {
  p.FillWorld(x0, z0, x1, z1, Scaled(c, 0.6));
  // One pixel expressed in metres, so the rim keeps its width if the canvas scale changes.
  const double rim = 1.0 / PlanCanvas::kPixelsPerMetre;
  p.FillWorld(x0 + rim, z0 + rim, x1 - rim, z1 - rim, c);
}

void DrawBlocks(PlanCanvas& p, const TownPlan& plan) {
  for (const Block& b : plan.blocks) {
    p.FillWorld(b.lot, b.park ? kPark : kLot);
    for (const Building& building : b.buildings) {
      // Width is measured along the front, so it lies on x for a building facing north or south
      // and on z otherwise: 10 wide and 6 deep facing east covers 6 m in x.
      const bool alongX = building.facing == Facing::North || building.facing == Facing::South;
      const double hx = (alongX ? building.width : building.depth) / 2;
      const double hz = (alongX ? building.depth : building.width) / 2;
      Roof(p, building.base.x - hx, building.base.z - hz, building.base.x + hx, building.base.z + hz,
           Hex(building.color));
    }
    for (const Tree& t : b.trees) p.Disc(t.base.x, t.base.z, 1.5 * t.scale, kTree);
  }
  for (const Marker& s : plan.savePoints)
    p.FillWorld(s.position.x - 2, s.position.z - 2, s.position.x + 2, s.position.z + 2, kSave);
}

}  // namespace

std::vector<unsigned char> GameMapPng(const TownPlan& plan) {
  PlanCanvas p(/*margin=*/0);
  p.FillWorld(-kGroundHalf, -kGroundHalf, kGroundHalf, kGroundHalf, kGrass);
  DrawRoadGrid(p, kRoads);
  DrawBlocks(p, plan);
  return p.Png();
}

}  // namespace towngen
