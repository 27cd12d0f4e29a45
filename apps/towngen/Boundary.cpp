#include "apps/towngen/Boundary.h"

#include "apps/towngen/Nodes.h"
#include "apps/towngen/Plan.h"

namespace towngen {
namespace {

using namespace layout;

const char* const kHedge = "#3f6b34";

constexpr double kHedgeHeight = 1.4;
constexpr double kHedgeThickness = 1;
// The wall a player meets is far taller than the hedge, so no jump clears it.
constexpr double kWallHeight = 40;
constexpr double kFieldsHalf = 600;  // as far as the drawn countryside reaches
constexpr double kFieldThickness = 1;

Json HedgeSide(const char* name, V3 centre, double length, bool alongX) {
  V3 drawn = alongX ? V3{length, kHedgeHeight, kHedgeThickness} : V3{kHedgeThickness, kHedgeHeight, length};
  V3 wall = alongX ? V3{length, kWallHeight, kHedgeThickness} : V3{kHedgeThickness, kWallHeight, length};
  Json side = Object(name, centre);
  Add(side, Box(drawn, kHedge));
  Add(side, BoxCollider(wall, {0, kWallHeight / 2 - kHedgeHeight / 2, 0}));
  Add(side, NavObstacle(drawn));
  return side;
}

// Collider-only slabs round the town's ground, flush with its top: the drawn
// countryside becomes solid without a second ground under the town.
Json Field(const char* name, const Rect& r) {
  Json field = Object(name, {r.cx(), kGroundTop - kFieldThickness / 2, r.cz()});
  Add(field, BoxCollider({r.width(), kFieldThickness, r.depth()}));
  return field;
}

}  // namespace

Json BoundaryObject() {
  // The hedge stands on the ground's last metre.
  const double at = kGroundHalf - kHedgeThickness / 2, length = 2 * kGroundHalf;
  const double y = kGroundTop + kHedgeHeight / 2;
  Json boundary = Object("Boundary");
  Child(boundary, HedgeSide("HedgeNorth", {0, y, at}, length, true));
  Child(boundary, HedgeSide("HedgeSouth", {0, y, -at}, length, true));
  Child(boundary, HedgeSide("HedgeEast", {at, y, 0}, length, false));
  Child(boundary, HedgeSide("HedgeWest", {-at, y, 0}, length, false));
  const double in = kGroundHalf, out = kFieldsHalf;
  Child(boundary, Field("FieldsNorth", {-out, in, out, out}));
  Child(boundary, Field("FieldsSouth", {-out, -out, out, -in}));
  Child(boundary, Field("FieldsEast", {in, -in, out, in}));
  Child(boundary, Field("FieldsWest", {-out, -in, -in, in}));
  return boundary;
}

}  // namespace towngen
