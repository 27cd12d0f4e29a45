#pragma once
// The plan of the town: where every road, block, building, tree and marker
// goes. Made from a seed by MakePlan; the scene writers only turn it into
// objects.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/towngen/Geometry.h"
#include "apps/towngen/Placements.h"

namespace towngen {

namespace layout {
/// Centre lines of the road grid, the same in x and z; the outer ones make the ring.
inline constexpr double kLines[] = {-120, -60, 0, 60, 120};
inline constexpr int kLineCount = 5;
inline constexpr double kRoadHalf = 5;  // two lanes of 5
inline constexpr double kPavement = 3;
inline constexpr double kGroundHalf = 150;
inline constexpr double kRingOuter = 120 + kRoadHalf + kPavement;  // outer edge of the ring's pavement
// Tops of the walkable surfaces.
inline constexpr double kGroundTop = 0;
inline constexpr double kRoadTop = 0.02;
inline constexpr double kPavementTop = 0.15;
inline constexpr double kLotTop = 0.16;
/// Navigation area of pedestrian crossings, which people and traffic share.
inline constexpr int kCrossingArea = 5;
/// Load radius of a district around its centre.
inline constexpr int kDistrictRadius = 150;
/// Where the player starts: the west pavement of the middle north-south road.
inline constexpr double kSpawnX = -kRoadHalf - kPavement / 2, kSpawnZ = 16;
/// The lookout's tower stands outside the ring, north of the centre.
inline constexpr double kLookoutZ = 139;
}  // namespace layout

/// Which way a building's front (its local +z) looks.
enum class Facing { North, East, South, West };
double YawOf(Facing facing);

struct Building {
  std::string name;
  V3 base;  // centre of the footprint, on the lot
  double width = 10, depth = 10, height = 10;  // width along the front
  Facing facing = Facing::North;
  std::string color;
  bool interior = false;  // a hollow shop with a door and an interior zone
  bool tv = false;        // the shop holds the television and a radio on its counter
  bool cassette = false;  // the hidden cassette lies behind this shop's counter
};

struct Tree {
  std::string name;
  V3 base;
  double scale = 1;
  std::string crownColor;
};

struct Fence {
  std::string name;
  V3 base;
  bool alongX = true;
};

struct Crate {
  std::string name;
  V3 position;
  double scale = 1;
  double yaw = 0;
};

/// Loose props besides the crates, for the player to knock about and throw,
/// and the odd bundle of cash to pick up.
enum class PropKind { Barrel, Cone, Bin, Cash };

struct LooseProp {
  std::string name;
  PropKind kind = PropKind::Barrel;
  V3 position;  // on the ground
  double yaw = 0;
};

struct Block {
  int i = 0, j = 0;  // column (x) and row (z) of the grid
  std::string name;
  Rect land;  // pavement ring and lot
  Rect lot;   // inside the pavement
  bool park = false;
  std::vector<Building> buildings;
  std::vector<Tree> trees;
  std::vector<Fence> fences;
  std::vector<Crate> crates;
  std::vector<LooseProp> props;
};

struct District {
  std::string name;       // "NorthWest"
  std::string sceneName;  // "DistrictNorthWest"
  std::string file;       // "scenes/town/northwest.json"
  V3 centre;
  std::vector<size_t> blocks;  // indices into TownPlan::blocks
};

/// A prop that FxManager turns every frame.
struct SpinnerProp {
  std::string name;
  V3 base;
  bool windmill = false;  // else a turning sign on a pole
  double yaw = 0;
  double speed = 0;  // degrees per second
};

struct Marker {
  std::string name;
  V3 position;
};

struct TownPlan {
  std::vector<Block> blocks;
  std::vector<District> districts;
  std::vector<V3> walkTargets;
  std::vector<V3> carWaypoints;  // in driving order
  std::vector<Marker> savePoints;
  std::vector<SpinnerProp> spinners;
  std::vector<V3> cameraPath;
  std::vector<V3> graves;
  std::vector<V3> pumpkins;
  std::vector<V3> ghosts;
  std::vector<ParkedVehicle> parked;  // from content, not the seed
};

TownPlan MakePlan(std::uint64_t seed);

}  // namespace towngen
