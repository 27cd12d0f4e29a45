#include "apps/towngen/People.h"

#include <algorithm>
#include <cmath>

#include "apps/towngen/Nodes.h"

namespace towngen {
namespace {

using namespace layout;

constexpr const char* kWalker = "templates/people/walker.json";
constexpr double kCounterFromBack = 1.6;  // as the shops are built

struct Offset {
  double x, z;
};
// Spots about a lot's middle to try, nearest the paths first; a courtyard is
// open for 8.5 m each way from its middle, a park has its save point there.
constexpr Offset kSquareSpots[] = {{-6.5, -6.5}, {6.5, 6.5}, {6.5, -6.5}, {-6.5, 6.5},
                                   {0, 7}, {0, -7}, {7, 0}, {-7, 0}};
constexpr Offset kParkSpots[] = {{0, 5}, {0, -5}, {5, 0}, {-5, 0}, {0, 12}, {0, -12}, {12, 0}, {-12, 0}};
constexpr int kSquareTargets = 2, kParkTargets = 3;

double Flat(V3 a, V3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// Nothing of the block stands within reach of `at`, nor any spot already taken.
bool Clear(const Block& block, V3 at, const std::vector<V3>& taken) {
  const V3 middle{block.lot.cx(), 0, block.lot.cz()};
  if (block.park && Flat(at, middle) < 2.5) return false;  // the save point
  for (const Crate& c : block.crates)
    if (Flat(at, c.position) < 1.8) return false;
  for (const LooseProp& p : block.props)
    if (Flat(at, p.position) < 1.5) return false;
  for (const Tree& t : block.trees)
    if (Flat(at, t.base) < 1.5) return false;
  return std::none_of(taken.begin(), taken.end(), [&](V3 t) { return Flat(at, t) < 1.5; });
}

/// Up to `count` clear spots of the lot from `spots`.
template <size_t N>
std::vector<V3> ClearSpots(const Block& block, const Offset (&spots)[N], size_t count, std::vector<V3> taken = {}) {
  std::vector<V3> found;
  for (const Offset& s : spots) {
    if (found.size() == count) break;
    const V3 at{block.lot.cx() + s.x, kLotTop, block.lot.cz() + s.z};
    if (!Clear(block, at, taken)) continue;
    found.push_back(at);
    taken.push_back(at);
  }
  return found;
}

const Block* FirstSquareOf(const TownPlan& plan, const District& d) {
  for (size_t index : d.blocks)
    if (!plan.blocks[index].park) return &plan.blocks[index];
  return nullptr;
}

const Block* ParkOf(const TownPlan& plan, const District& d) {
  for (size_t index : d.blocks)
    if (plan.blocks[index].park) return &plan.blocks[index];
  return nullptr;
}

// Two dancing in each park, facing each other south of the save point; the
// dances of 12 change each time the dancer comes back on.
void AddDancers(const TownPlan& plan, const District& d, int district, std::vector<PlacedPerson>& out) {
  const Block* park = ParkOf(plan, d);
  if (!park) return;
  const int dances[4][2] = {{12, 3}, {1, 12}, {5, 8}, {12, 7}};
  for (int k = 0; k < 2; ++k) {
    PlacedPerson p;
    p.position = {park->lot.cx() + (k == 0 ? -1.8 : 1.8), kLotTop, park->lot.cz() - 4};
    p.yaw = k == 0 ? 90 : 270;
    p.danceId = dances[district % 4][k];
    out.push_back(p);
  }
}

// On the first square's pavements one on the phone and one shouting at the
// traffic; in its courtyard one sitting and aiming.
void AddStreetPoses(const TownPlan& plan, const District& d, std::vector<PlacedPerson>& out) {
  const Block* square = FirstSquareOf(plan, d);
  if (!square) return;
  const Rect& land = square->land;
  PlacedPerson phone;
  phone.position = {land.x0 + 8, kPavementTop, land.z0 + 2.2};
  phone.yaw = 0;
  phone.useMobile = true;
  out.push_back(phone);
  PlacedPerson angry;
  angry.position = {land.x1 - 1.2, kPavementTop, land.cz() - 9};
  angry.yaw = 90;
  angry.angry = true;
  out.push_back(angry);
  const Offset seat[] = {{-3, 3}, {3, -3}, {-3, -3}, {3, 3}};
  std::vector<V3> spot = ClearSpots(*square, seat, 1);
  if (spot.empty()) return;
  PlacedPerson sitter;
  sitter.position = spot[0];
  sitter.yaw = 45;
  sitter.sitNAim = true;
  out.push_back(sitter);
}

// At the end of the counter, facing the door (the gap behind it is too
// narrow to stand in): on the phone, or sitting and aiming.
void AddShopkeepers(const TownPlan& plan, std::vector<PlacedPerson>& out) {
  int n = 0;
  for (const Block& block : plan.blocks)
    for (const Building& b : block.buildings) {
      if (!b.interior) continue;
      const double yaw = YawOf(b.facing), rad = yaw * M_PI / 180;
      // In the shop's frame: beside the counter's right end, level with it.
      const double x = b.width * 0.25 + 0.9, z = -b.depth / 2 + kCounterFromBack;
      PlacedPerson p;
      p.shopkeeper = true;
      p.position = {b.base.x + std::cos(rad) * x + std::sin(rad) * z, b.base.y,
                    b.base.z - std::sin(rad) * x + std::cos(rad) * z};
      p.yaw = yaw;
      (n++ % 2 == 0 ? p.useMobile : p.sitNAim) = true;
      out.push_back(p);
    }
}

Json PersonObject(const PlacedPerson& p) {
  Json person = TemplateCopy(kWalker, p.name, p.position);
  Yaw(person, p.yaw);
  Json man{{"type", "ManAI"}};
  man[p.shopkeeper ? "IsShopkeeper" : "IsIdle"] = true;
  if (p.useMobile) man["UseMobile"] = true;
  if (p.sitNAim) man["SitNAim"] = true;
  if (p.angry) man["Angry"] = true;
  if (p.danceId != 0) man["danceId"] = p.danceId;
  person["components"] = Json::array({man});
  return person;
}

std::string PathOf(const PlacedPerson& p) { return "/Town/People/" + p.name; }

}  // namespace

void PlanSquareAndParkTargets(TownPlan& plan) {
  for (const Block& block : plan.blocks) {
    std::vector<V3> spots = block.park ? ClearSpots(block, kParkSpots, kParkTargets)
                                       : ClearSpots(block, kSquareSpots, kSquareTargets);
    plan.walkTargets.insert(plan.walkTargets.end(), spots.begin(), spots.end());
  }
}

std::vector<PlacedPerson> PlacedPeople(const TownPlan& plan) {
  std::vector<PlacedPerson> idle;
  for (size_t d = 0; d < plan.districts.size(); ++d) {
    AddDancers(plan, plan.districts[d], static_cast<int>(d), idle);
    AddStreetPoses(plan, plan.districts[d], idle);
  }
  for (size_t k = 0; k < idle.size(); ++k) idle[k].name = Numbered("Idle", k);
  std::vector<PlacedPerson> keepers;
  AddShopkeepers(plan, keepers);
  for (size_t k = 0; k < keepers.size(); ++k) keepers[k].name = Numbered("Shopkeeper", k);
  idle.insert(idle.end(), keepers.begin(), keepers.end());
  return idle;
}

Json PeopleObject(const TownPlan& plan) {
  Json group = Object("People");
  for (const PlacedPerson& p : PlacedPeople(plan)) Child(group, PersonObject(p));
  return group;
}

void ListPlacedPeople(Json& managerOverride, const TownPlan& plan) {
  Json idle = Json::array(), shop = Json::array();
  for (const PlacedPerson& p : PlacedPeople(plan)) (p.shopkeeper ? shop : idle).push_back(PathOf(p));
  for (Json& component : managerOverride["components"])
    if (component.value("type", "") == "AIManager") {
      component["idlePeople"] = idle;
      component["shopPeople"] = shop;
    }
}

}  // namespace towngen
