#include "apps/towngen/Ground.h"

#include <cstdio>
#include <string>

#include "apps/towngen/Nodes.h"

namespace towngen {
namespace {

using namespace layout;

const char* const kGrass = "#6b8e4e";
const char* const kAsphalt = "#3a3a3c";
const char* const kPavingStone = "#9e9e9e";
const char* const kPlaza = "#b8b0a0";
const char* const kParkGrass = "#5d9b47";
const char* const kPaint = "#e8c547";
const char* const kZebra = "#dcdcdc";

constexpr double kRoadThickness = 0.3;

/// A flat piece of ground of `area` whose top is at `top`: drawn, and walkable.
Json Slab(const std::string& name, const Rect& r, double top, double thickness, int area, const char* color,
          bool solid) {
  V3 size{r.width(), thickness, r.depth()};
  Json o = Object(name, {r.cx(), top - thickness / 2, r.cz()});
  Add(o, Box(size, color));
  if (solid) Add(o, BoxCollider(size));
  Add(o, NavGround(size, area));
  return o;
}

std::string Indexed(const char* prefix, int a, int b) {
  return prefix + std::to_string(a) + std::to_string(b);
}

}  // namespace

// The town's ground, walkable and solid, and beyond it fields to the horizon
// that are only drawn.
Json GroundObject() {
  Rect all{-kGroundHalf, -kGroundHalf, kGroundHalf, kGroundHalf};
  Json ground = Slab("Ground", all, kGroundTop, 1, kWalkable, kGrass, true);
  Add(Child(ground, Object("Countryside", {0, -0.01, 0})), Box({1200, 1, 1200}, kGrass));
  return ground;
}

// Roads lie 2 cm above the grass (the ground's collider carries them); each
// line of the grid is cut into segments between 10 m junction squares.
Json RoadsObject() {
  Json roads = Object("Roads");
  for (int line = 0; line < kLineCount; ++line) {
    double at = kLines[line];
    for (int seg = 0; seg + 1 < kLineCount; ++seg) {
      double from = kLines[seg] + kRoadHalf, to = kLines[seg + 1] - kRoadHalf;
      Rect alongX{from, at - kRoadHalf, to, at + kRoadHalf};
      Rect alongZ{at - kRoadHalf, from, at + kRoadHalf, to};
      Child(roads, Slab(Indexed("RoadX", line, seg), alongX, kRoadTop, kRoadThickness, kRoadArea, kAsphalt, false));
      Child(roads, Slab(Indexed("RoadZ", line, seg), alongZ, kRoadTop, kRoadThickness, kRoadArea, kAsphalt, false));
      double mid = (from + to) / 2, length = to - from - 2 * kPavement;
      Add(Child(roads, Object(Indexed("LineX", line, seg), {mid, kRoadTop + 0.005, at})),
          Box({length, 0.02, 0.25}, kPaint));
      Add(Child(roads, Object(Indexed("LineZ", line, seg), {at, kRoadTop + 0.005, mid})),
          Box({0.25, 0.02, length}, kPaint));
    }
  }
  for (int j = 0; j < kLineCount; ++j)
    for (int i = 0; i < kLineCount; ++i) {
      Rect square{kLines[i] - kRoadHalf, kLines[j] - kRoadHalf, kLines[i] + kRoadHalf, kLines[j] + kRoadHalf};
      Child(roads, Slab(Indexed("Junction", i, j), square, kRoadTop, kRoadThickness, kRoadArea, kAsphalt, false));
    }
  return roads;
}

// A crossing at both ends of every road segment, as wide as the pavement it
// joins: people cross there, and traffic drives over it.
Json CrossingsObject() {
  Json crossings = Object("Crossings");
  int n = 0;
  for (int line = 0; line < kLineCount; ++line)
    for (int seg = 0; seg + 1 < kLineCount; ++seg)
      for (double start : {kLines[seg] + kRoadHalf, kLines[seg + 1] - kRoadHalf - kPavement}) {
        double at = kLines[line];
        const Rect rects[] = {{start, at - kRoadHalf, start + kPavement, at + kRoadHalf},
                              {at - kRoadHalf, start, at + kRoadHalf, start + kPavement}};
        for (const Rect& r : rects) {
          char name[32];
          std::snprintf(name, sizeof name, "Crossing%03d", n++);
          Json& c = Child(crossings, Object(name, {r.cx(), kRoadTop + 0.01, r.cz()}));
          Add(c, Box({r.width(), 0.02, r.depth()}, kZebra));
          // A centimetre above the road, so that the crossing's area wins over it.
          Add(c, NavGround({r.width(), kRoadThickness, r.depth()}, kCrossingArea, {0, -kRoadThickness / 2, 0}));
        }
      }
  return crossings;
}

// Each block is a pavement slab with its lot on top, 1 cm higher so that
// the lot's area wins inside it.
Json BlocksObject(const TownPlan& plan) {
  Json blocks = Object("Blocks");
  for (const Block& b : plan.blocks) {
    Json& slab = Child(blocks, Slab(b.name, b.land, kPavementTop, 0.5, kPavementArea, kPavingStone, true));
    const double thickness = 0.2;
    Json lot = Object("Lot", {b.lot.cx() - b.land.cx(), kLotTop - thickness / 2 - (kPavementTop - 0.25),
                              b.lot.cz() - b.land.cz()});
    V3 size{b.lot.width(), thickness, b.lot.depth()};
    Add(lot, Box(size, b.park ? kParkGrass : kPlaza));
    Add(lot, NavGround(size, kWalkable));
    Child(slab, lot);
  }
  return blocks;
}

Json OuterPavementObject() {
  const double in = kLines[kLineCount - 1] + kRoadHalf, out = kRingOuter;
  Json ring = Object("OuterPavement");
  const struct {
    const char* name;
    Rect r;
  } sides[] = {{"North", {-out, in, out, out}},
               {"South", {-out, -out, out, -in}},
               {"East", {in, -in, out, in}},
               {"West", {-out, -in, -in, in}}};
  for (const auto& s : sides) Child(ring, Slab(s.name, s.r, kPavementTop, 0.5, kPavementArea, kPavingStone, true));
  return ring;
}

}  // namespace towngen
