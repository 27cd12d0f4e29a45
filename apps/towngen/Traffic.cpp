#include "apps/towngen/Traffic.h"

#include <cmath>
#include <string>
#include <vector>

#include "apps/towngen/Nodes.h"
#include "apps/towngen/Templates.h"

namespace towngen {
namespace {

using namespace layout;

constexpr double kLane = kRoadHalf / 2;
// The loop runs round the roads at x ±60, z 60 and z -120 (the ring's south side).
constexpr double kWest = -60 + kLane, kEast = 60 - kLane, kNorth = 60 - kLane, kSouth = -120 + kLane;

struct Side {
  V3 from, to;
  int pieces;
  double yaw;  // heading along the side
};
const Side kSides[] = {{{kWest, kRoadTop, kNorth}, {kEast, kRoadTop, kNorth}, 5, 90},
                       {{kEast, kRoadTop, kNorth}, {kEast, kRoadTop, kSouth}, 7, 180},
                       {{kEast, kRoadTop, kSouth}, {kWest, kRoadTop, kSouth}, 5, 270},
                       {{kWest, kRoadTop, kSouth}, {kWest, kRoadTop, kNorth}, 7, 0}};

struct OnLoop {
  V3 position;
  double yaw = 0;
  int piece = 0;  // the waypoint behind: Car_AI.currTarId
};

// A point `fraction` of the way along piece `piece` of the loop.
OnLoop AtPiece(int piece, double fraction) {
  int first = 0;
  for (const Side& s : kSides) {
    if (piece < first + s.pieces) {
      double t = (piece - first + fraction) / s.pieces;
      V3 p{s.from.x + (s.to.x - s.from.x) * t, kRoadTop, s.from.z + (s.to.z - s.from.z) * t};
      return {p, s.yaw, piece};
    }
    first += s.pieces;
  }
  return {};
}

constexpr const char* kPaceCar = "templates/vehicles/pace_car.json";
constexpr const char* kLightCar = "templates/vehicles/light_car.json";
const char* const kTrafficCars[] = {"templates/vehicles/traffic/hatchback.json", "templates/vehicles/traffic/pickup.json",
                                    "templates/vehicles/traffic/sports.json"};
const char* const kParkedCars[] = {"templates/vehicles/hatchback.json", "templates/vehicles/pickup.json",
                                   "templates/vehicles/sports.json", "templates/vehicles/police.json"};
constexpr const char* kDrawDistances = "templates/culling/draw_distances.json";

// Pieces where a traffic car starts (a quarter in, its pace car 0.4 of a
// piece ahead), and where light cars start; all near enough the spawn to be
// on when the town starts.
const int kTrafficPieces[] = {1, 3, 6, 9, 19, 22};
const int kLightPieces[] = {0, 4, 8, 12, 15, 21};
constexpr int kTrafficChance = 90, kLightChance = 90, kParkedChance = 70;
// Vehicle roots stand this high over the road.
constexpr double kCarHeight = 0.95;

// Parking spots on kerbs the loop does not drive: the ring, the far kerb of
// the loop's own roads, and one far out in the south-east that is always taken.
struct Spot {
  V3 position;
  double yaw;
  int chance;
};
const double kKerb = kRoadHalf - 1.6;
const Spot kSpots[] = {{{-90, 0, 120 - kKerb}, 90, kParkedChance},   {{40, 0, 120 - kKerb}, 90, kParkedChance},
                       {{120 - kKerb, 0, 80}, 180, kParkedChance},  {{120 - kKerb, 0, -100}, 180, 100},
                       {{-120 + kKerb, 0, -40}, 0, kParkedChance},  {{-60 - kKerb, 0, 30}, 180, kParkedChance},
                       {{60 + kKerb, 0, -30}, 0, kParkedChance},    {{-20, 0, 60 + kKerb}, 270, kParkedChance},
                       {{30, 0, -120 - kKerb}, 90, kParkedChance}};

Json Spawner(const std::string& name, V3 at, double yaw, Json cars, int chance, const std::string& target = {}) {
  Json spawner = Object(name, at + V3{0, kCarHeight, 0});
  Yaw(spawner, yaw);
  Json component{{"type", "CarSpawner"}, {"cars", std::move(cars)}, {"spawnChance", chance}};
  if (!target.empty()) component["aiTarget"] = target;
  Add(spawner, component);
  return spawner;
}

Json List(const char* const* paths, size_t count) {
  Json list = Json::array();
  for (size_t k = 0; k < count; ++k) list.push_back(paths[k]);
  return list;
}

Json CarAI(int currTarId) { return Json{{"type", "Car_AI"}, {"currTarId", currTarId}}; }

Json TrafficSpawners(Json& pacers) {
  Json spawners = Object("TrafficSpawners");
  size_t k = 0;
  for (int piece : kTrafficPieces) {
    OnLoop car = AtPiece(piece, 0.25), pace = AtPiece(piece, 0.65);
    std::string paceName = Numbered("PaceCar", k);
    Json pacer = TemplateCopy(kPaceCar, paceName, pace.position);
    Yaw(pacer, pace.yaw);
    Add(pacer, CarAI(pace.piece));
    Child(pacers, pacer);
    Child(spawners, Spawner(Numbered("Traffic", k), car.position, car.yaw, List(kTrafficCars, std::size(kTrafficCars)),
                            kTrafficChance, "/Town/Traffic/PaceCars/" + paceName));
    ++k;
  }
  return spawners;
}

// Light cars are placed by spawn points too, each told the waypoint it
// starts from.
Json LightCarSpawners() {
  Json spawners = Object("LightCarSpawners");
  size_t k = 0;
  for (int piece : kLightPieces) {
    OnLoop at = AtPiece(piece, 0.5);
    Json spawner = Spawner(Numbered("Light", k++), at.position + V3{0, -kCarHeight, 0}, at.yaw, Json::array({kLightCar}),
                           kLightChance);
    spawner["components"][0]["currTarId"] = at.piece;
    Child(spawners, spawner);
  }
  return spawners;
}

Json ParkingSpawners() {
  Json spawners = Object("ParkingSpawners");
  size_t k = 0;
  for (const Spot& s : kSpots)
    Child(spawners, Spawner(Numbered("Parking", k++), s.position + V3{0, kRoadTop, 0}, s.yaw,
                            List(kParkedCars, std::size(kParkedCars)), s.chance));
  return spawners;
}

// Boards on poles at the corners of the middle crossroads of the loop's
// north side and its two turns there; they turn to face a player near by.
Json Billboards() {
  Json group = Object("Billboards");
  const double off = kRoadHalf + kPavement + 1.5;
  const V3 spots[] = {{-60 - off, kPavementTop, 60 + off}, {60 + off, kPavementTop, 60 + off},
                      {off, kPavementTop, 60 + off},       {60 + off, kPavementTop, -60 - off},
                      {-60 - off, kPavementTop, -60 - off}};
  Json boards = Json::array();
  size_t k = 0;
  for (V3 at : spots) {
    std::string name = Numbered("Billboard", k++);
    Json board = Object(name, at);
    Json pole = Object("Pole", {0, 2, 0});
    Add(pole, Mesh("cylinder", {0.2, 2, 0.2}, "#4a4a4a"));
    Child(board, pole);
    Json face = Object("Face", {0, 4.6, 0});
    Add(face, Mesh("box", {3.6, 1.8, 0.12}, k % 2 ? "#e05a47" : "#3d8fd1"));
    Child(board, face);
    Child(group, board);
    boards.push_back("./" + name);
  }
  Add(group, Json{{"type", "BillboardManager"}, {"billboards", boards}, {"period", 0.25}});
  return group;
}

}  // namespace

void PlanTrafficLoop(TownPlan& plan) {
  plan.carWaypoints.clear();
  int pieces = 0;
  for (const Side& s : kSides) pieces += s.pieces;
  for (int piece = 0; piece < pieces; ++piece) plan.carWaypoints.push_back(AtPiece(piece, 0).position);
}

Json CarTargets(const TownPlan& plan) {
  Json targets = Json::array();
  for (size_t k = 0; k < plan.carWaypoints.size(); ++k) targets.push_back("/Town/CarNav/" + Numbered("CarNav", k));
  if (!plan.carWaypoints.empty()) targets.push_back("/Town/CarNav/" + Numbered("CarNav", 0));
  return targets;
}

Json TrafficObject(const TownPlan&) {
  Json traffic = Object("Traffic");
  Json pacers = Object("PaceCars");
  Json spawners = TrafficSpawners(pacers);
  Child(traffic, pacers);
  Child(traffic, spawners);
  Child(traffic, LightCarSpawners());
  Child(traffic, ParkingSpawners());
  Child(traffic, Billboards());
  Child(traffic, TemplateCopy(kDrawDistances, "DrawDistances", {0, 0, 0}));
  return traffic;
}

}  // namespace towngen
