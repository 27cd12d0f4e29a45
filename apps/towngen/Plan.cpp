/*
 * Lays out the whole town from a seed: blocks between the road lines, four districts with their
 * parks and buildings, then everything placed relative to those. MakePlan fills one TownPlan step
 * by step, and later steps read what earlier ones stored, so their order matters. One random
 * stream runs through the districts and the graves, and a second serves the loose props. An added
 * draw in a stream shifts all that is drawn from it afterwards.
 */
#include "apps/towngen/Plan.h"

#include <cstdio>

#include "apps/towngen/Activities.h"
#include "apps/towngen/BlockPlanner.h"
#include "apps/towngen/People.h"
#include "apps/towngen/Rng.h"
#include "apps/towngen/Traffic.h"

namespace towngen {
namespace {

using namespace layout;

constexpr double kCameraHeight = 24;

void PlanBlocks(TownPlan& plan) {
  // Blocks are stored row by row, with i running fastest, so block (i, j) sits at j * (kLineCount
  // - 1) + i. PlanDistricts relies on this order to find them.
  for (int j = 0; j < kLineCount - 1; ++j)
    for (int i = 0; i < kLineCount - 1; ++i) {
      Block b;
      b.i = i, b.j = j;
      char name[32];
      std::snprintf(name, sizeof name, "Block%d%d", i, j);
      b.name = name;
      // The land is what remains between two road lines once half a road is taken off each side;
      // the lot is the land without its pavement.
      b.land = {kLines[i] + kRoadHalf, kLines[j] + kRoadHalf, kLines[i + 1] - kRoadHalf, kLines[j + 1] - kRoadHalf};
      b.lot = b.land.Inset(kPavement);
      plan.blocks.push_back(b);
    }
}

/// The four quarters of town, two by two blocks each, with one park apiece.
void PlanDistricts(TownPlan& plan, Rng& rng) {
  struct Quarter {
    const char* name;
    const char* file;
    int i0, j0;
  };
  // Each pair is the lowest i and j of a quarter. As the quarters reach index 3 both ways, there
  // must be at least four blocks a side.
  const Quarter quarters[] = {{"NorthWest", "northwest", 0, 2},
                              {"NorthEast", "northeast", 2, 2},
                              {"SouthWest", "southwest", 0, 0},
                              {"SouthEast", "southeast", 2, 0}};
  for (const Quarter& q : quarters) {
    District d;
    d.name = q.name;
    d.sceneName = std::string("District") + q.name;
    d.file = std::string("scenes/town/") + q.file + ".json";
    for (int j = q.j0; j < q.j0 + 2; ++j)
      for (int i = q.i0; i < q.i0 + 2; ++i) d.blocks.push_back(static_cast<size_t>(j * (kLineCount - 1) + i));
    // The first index is the block with the lowest i and j and the last the one with the highest,
    // so these two span the quarter. With four blocks a side, NorthEast holds 10, 11, 14 and 15.
    const Block& first = plan.blocks[d.blocks.front()];
    const Block& last = plan.blocks[d.blocks.back()];
    d.centre = {(first.land.x0 + last.land.x1) / 2, 0, (first.land.z0 + last.land.z1) / 2};
    // The park is drawn before any block of the quarter is planned, and the planners are handed
    // the same stream, so reordering quarters or blocks changes the town a seed gives.
    size_t park = d.blocks[static_cast<size_t>(rng.Int(0, 3))];
    for (size_t index : d.blocks) {
      Block& b = plan.blocks[index];
      b.park = index == park;
      if (b.park)
        PlanPark(b, rng);
      else
        PlanBuildings(b, rng);
    }
    plan.districts.push_back(d);
  }
}

/// The middle of each pavement side of every block.
void PlanWalkTargets(TownPlan& plan) {
  // Half the pavement's width in from the land's edge is the middle of the pavement. The targets
  // go north, east, south, west for each block.
  const double in = kPavement / 2;
  for (const Block& b : plan.blocks) {
    const Rect& l = b.land;
    plan.walkTargets.push_back({l.cx(), kPavementTop, l.z1 - in});
    plan.walkTargets.push_back({l.x1 - in, kPavementTop, l.cz()});
    plan.walkTargets.push_back({l.cx(), kPavementTop, l.z0 + in});
    plan.walkTargets.push_back({l.x0 + in, kPavementTop, l.cz()});
  }
}

// Returns a pointer into the plan's own vectors, good only until one of them grows, or null when
// the district has no shop or the name matches none. "First" follows the order of the district's
// blocks, then of their buildings.
Building* FirstShopOf(TownPlan& plan, const std::string& district) {
  for (const District& d : plan.districts)
    if (d.name == district)
      for (size_t index : d.blocks)
        for (Building& b : plan.blocks[index].buildings)
          if (b.interior) return &b;
  return nullptr;
}

/// The first shop of the north-east holds the television; the cassette that
/// belongs in it is hidden across the town, in the first shop of the south-west.
void PlanTelevision(TownPlan& plan) {
  // A district without a shop simply goes without its item; nothing else is chosen in its place.
  if (Building* tv = FirstShopOf(plan, "NorthEast")) tv->tv = true;
  if (Building* hideout = FirstShopOf(plan, "SouthWest")) hideout->cassette = true;
}

void PlanMarkers(TownPlan& plan) {
  for (const District& d : plan.districts)
    for (size_t index : d.blocks)
      if (const Block& b = plan.blocks[index]; b.park)
        plan.savePoints.push_back({"Save" + d.name, {b.lot.cx(), kLotTop, b.lot.cz()}});
}

void PlanSpinners(TownPlan& plan) {
  const double far = kGroundHalf - 11;
  const struct {
    const char* name;
    // By the angles of YawOf each mill is turned from its corner towards the middle of town: 135
    // in the north-west points south-east.
    double x, z, yaw;
  } mills[] = {{"WindmillNorthWest", -far, far, 135}, {"WindmillNorthEast", far, far, 225},
               {"WindmillSouthEast", far, -far, 315}, {"WindmillSouthWest", -far, -far, 45}};
  // The speeds step up through 40, 50, 60 and 70, so no two mills turn alike.
  double speed = 40;
  for (const auto& m : mills) {
    plan.spinners.push_back({m.name, {m.x, kGroundTop, m.z}, true, m.yaw, speed});
    speed += 10;
  }
  // Turning signs on the pavement corners round the middle crossroads.
  const double corner = kRoadHalf + kPavement / 2;
  const struct {
    const char* name;
    double x, z;
  } signs[] = {{"SignNorthWest", -corner, corner}, {"SignNorthEast", corner, corner},
               {"SignSouthEast", corner, -corner}, {"SignSouthWest", -corner, -corner}};
  for (const auto& s : signs) plan.spinners.push_back({s.name, {s.x, kPavementTop, s.z}, false, 0, 60});
}

void PlanSpookyStuff(TownPlan& plan, Rng& rng) {
  // Four columns of ten places, z from -27 to 27, make 40 possible graves. Each place takes one
  // draw whether or not a grave is put there.
  for (double x : {-146.0, -143.0, -140.0, -137.0})
    for (double z = -27; z <= 27; z += 6)
      if (!rng.Chance(0.2)) plan.graves.push_back({x, kGroundTop, z});
  // Midway between the outer columns, -146 and -137, and level with the middle of the rows.
  plan.ghosts.push_back({-141.5, 2.5, 0});
  // Needs the save points from PlanMarkers; with none planned, no park would get its ghost or its
  // three pumpkins.
  for (const Marker& s : plan.savePoints) {
    plan.ghosts.push_back({s.position.x + 6, 2.5, s.position.z - 6});
    for (double dx : {-3.0, 0.0, 3.0}) plan.pumpkins.push_back({s.position.x + dx, kLotTop + 0.3, s.position.z - 10});
  }
}

void PlanCameraPath(TownPlan& plan) {
  const double h = kCameraHeight, ring = kLines[kLineCount - 1];
  // From the middle north to the outermost road line, then west, south, east and back up to z = 0.
  // Every leg runs along a single axis, so the camera follows the roads and never cuts across
  // blocks.
  plan.cameraPath = {{0, h, 0}, {0, h, ring}, {-ring, h, ring}, {-ring, h, -ring}, {ring, h, -ring}, {ring, h, 0}};
}

}  // namespace

double YawOf(Facing facing) {
  switch (facing) {
    case Facing::North: return 0;
    case Facing::East: return 90;
    case Facing::South: return 180;
    case Facing::West: return 270;
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new facing is left out.
  return 0;
}

TownPlan MakePlan(std::uint64_t seed) {
  Rng rng(seed);
  TownPlan plan;
  PlanBlocks(plan);
  PlanDistricts(plan, rng);
  PlanTelevision(plan);
  PlanWalkTargets(plan);
  PlanTrafficLoop(plan);
  PlanMarkers(plan);
  PlanSpinners(plan);
  PlanSpookyStuff(plan, rng);
  PlanCameraPath(plan);
  // Their own stream, so that adding props moves nothing else in the town.
  Rng props(seed ^ 0x70726f7073ULL);
  // All blocks share the one props stream in plan order. This has to come before the square and
  // park targets, which keep clear of the props.
  for (Block& block : plan.blocks) PlanLooseProps(block, props);
  // These targets are appended to walkTargets after the pavement ones.
  PlanSquareAndParkTargets(plan);
  PlanActivities(plan);
  return plan;
}

}  // namespace towngen
