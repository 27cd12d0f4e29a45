/*
 * Places the mini-game sets, ferris wheel, roaming figures and plane in the town plan and writes
 * them out as a JSON object tree. One step removes trees, crates and props from the ground the
 * court and green need; a later one builds the scenery and template copies there. Both take their
 * positions from the same centre functions, so cleared ground and scenery stay aligned. The last
 * two functions tie the HUD and the managers to the finished tree by absolute object paths, so
 * renaming a node here means changing those strings too.
 */
#include "apps/towngen/Activities.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apps/towngen/Nodes.h"
#include "apps/towngen/Plan.h"

namespace towngen {
namespace {

using namespace layout;

// The court lies across the south of its park, the hoop to the north; the
// thrower stands 4.5 short of the ring, a little to its left (his right hand
// is over the ring's line).
constexpr double kCourtZ = -16, kCourtWidth = 8, kCourtLength = 10;
constexpr double kRingHeight = 3.05, kRingZ = 2, kRingHalf = 0.23, kThrowerZ = kRingZ - 4.5, kHandX = 0.2;
// The green runs west to east across the north of its park, the hole 19 from the tee.
constexpr double kGreenZ = 13, kGreenLength = 28, kGreenWidth = 8, kTeeX = -10;
// The ferris wheel stands on the grass west of the ring, facing the town.
constexpr double kFerrisX = -139, kFerrisZ = 60;
// Thickness of the court and green slabs; players and markings are placed from this height.
constexpr double kSurface = 0.03;

// Gives the first park block listed for the district, or null when it has none. The pointer goes
// into plan.blocks, so it must not outlive a change to that vector.
const Block* ParkOf(const TownPlan& plan, const std::string& district) {
  for (const District& d : plan.districts)
    if (d.name == district)
      for (size_t index : d.blocks)
        if (plan.blocks[index].park) return &plan.blocks[index];
  return nullptr;
}

// A district without a park falls back to the middle of the town instead of failing, so its
// activity would be built at x 0, z 0.
V3 ParkCentre(const TownPlan& plan, const std::string& district) {
  const Block* park = ParkOf(plan, district);
  return park ? V3{park->lot.cx(), kLotTop, park->lot.cz()} : V3{0, kLotTop, 0};
}

V3 CourtCentre(const TownPlan& plan) { return ParkCentre(plan, "SouthEast") + V3{0, 0, kCourtZ}; }
V3 GreenCentre(const TownPlan& plan) { return ParkCentre(plan, "NorthWest") + V3{0, 0, kGreenZ}; }

// Compares x and z only, ignoring height, and the bounds are strict: an item exactly on the edge
// stays.
template <class Item, class Where>
void EraseWithin(std::vector<Item>& items, const Rect& area, Where where) {
  items.erase(std::remove_if(items.begin(), items.end(),
                             [&](const Item& item) {
                               const V3 p = where(item);
                               return p.x > area.x0 && p.x < area.x1 && p.z > area.z0 && p.z < area.z1;
                             }),
              items.end());
}

// The area is in world coordinates, so scanning every park is harmless. Items are tested by their
// base point, and the margin keeps wide ones from reaching in: the court's 12 by 12 request clears
// 7.5 each way from its centre.
void ClearArea(TownPlan& plan, V3 centre, double width, double length) {
  const double margin = 1.5;
  const Rect area{centre.x - width / 2 - margin, centre.z - length / 2 - margin, centre.x + width / 2 + margin,
                  centre.z + length / 2 + margin};
  for (Block& b : plan.blocks) {
    if (!b.park) continue;
    EraseWithin(b.trees, area, [](const Tree& t) { return t.base; });
    EraseWithin(b.crates, area, [](const Crate& c) { return c.position; });
    EraseWithin(b.props, area, [](const LooseProp& p) { return p.position; });
  }
}

// Picture and collider share one size, so what is seen is what the ball hits.
Json Bar(const std::string& name, V3 at, V3 size, const std::string& color) {
  Json bar = Object(name, at);
  Add(bar, Box(size, color));
  Add(bar, BoxCollider(size));
  return bar;
}

Json CourtScenery(V3 c) {
  Json court = Object("Court", c);
  Add(Child(court, Object("Floor", {0, kSurface / 2, 0})), Box({kCourtWidth, kSurface, kCourtLength}, "#c46a32"));
  // back() is the Floor only while it is the newest child; adding another child before this line
  // would give that one the collider.
  court["children"].back()["components"].push_back(BoxCollider({kCourtWidth, kSurface, kCourtLength}));
  // Key and line sit 0.002 and 0.004 above the floor's top, because surfaces in the same plane
  // would flicker.
  Add(Child(court, Object("Key", {0, kSurface + 0.002, kRingZ - 1.9})), Box({3.6, 0.002, 4.2}, "#a8552a"));
  Add(Child(court, Object("FreeThrowLine", {0, kSurface + 0.004, kRingZ - 4.0})), Box({3.6, 0.002, 0.08}, "#ffffff"));
  Child(court, Bar("Pole", {0, 1.75, kRingZ + 1.0}, {0.16, 3.5, 0.16}, "#37474f"));
  Child(court, Bar("Board", {0, kRingHeight + 0.35, kRingZ + 0.5}, {1.8, 1.05, 0.06}, "#fafafa"));
  Add(Child(court, Object("BoardBox", {0, kRingHeight + 0.25, kRingZ + 0.46})), Box({0.6, 0.45, 0.01}, "#e53935"));
  // Each bar spans the 0.46 between opposite bar centres plus one bar thickness, 0.49 in all, so
  // the corners close.
  const double w = 2 * kRingHalf + 0.03;
  Child(court, Bar("RingFront", {0, kRingHeight, kRingZ - kRingHalf}, {w, 0.03, 0.03}, "#ff6d00"));
  Child(court, Bar("RingBack", {0, kRingHeight, kRingZ + kRingHalf}, {w, 0.03, 0.03}, "#ff6d00"));
  Child(court, Bar("RingLeft", {-kRingHalf, kRingHeight, kRingZ}, {0.03, 0.03, w}, "#ff6d00"));
  Child(court, Bar("RingRight", {kRingHalf, kRingHeight, kRingZ}, {0.03, 0.03, w}, "#ff6d00"));
  // Drawn without a collider, so it cannot stop a ball that drops through the ring.
  Add(Child(court, Object("Net", {0, kRingHeight - 0.22, kRingZ})), Mesh("cylinder", {0.4, 0.2, 0.4}, "#ffffffa0"));
  return court;
}

Json GreenScenery(V3 c) {
  Json green = Object("Green", c);
  Add(green, Box({kGreenLength, kSurface, kGreenWidth}, "#7cc75a"));
  Add(green, BoxCollider({kGreenLength, kSurface, kGreenWidth}, {0, kSurface / 2, 0}));
  Add(Child(green, Object("Tee", {kTeeX, kSurface + 0.002, 0})), Box({1.2, 0.002, 1.2}, "#5fa843"));
  return green;
}

// Each roams its own box of the night: the parks and the graveyard.
Json JumpScares(const TownPlan& plan) {
  Json group = Object("JumpScares");
  int n = 0;
  for (const char* district : {"NorthWest", "NorthEast", "SouthWest", "SouthEast"}) {
    const V3 p = ParkCentre(plan, district);
    Json figure = TemplateCopy("templates/activities/jump_scare.json", Numbered("Ghoul", static_cast<size_t>(n++)), p + V3{0, 4, 0});
    // The order is min x, max x, min z, max z: a square of 30 by 30 round the park's centre.
    Add(figure, Json{{"type", "JumpScare"}, {"boundXZ", Json::array({p.x - 15, p.x + 15, p.z - 15, p.z + 15})}});
    Child(group, figure);
  }
  // The loop leaves n at 4, so this figure takes the next free number. Its start must lie inside
  // the bounds given below.
  Json grave = TemplateCopy("templates/activities/jump_scare.json", Numbered("Ghoul", static_cast<size_t>(n)), {-141, 4, 0});
  Add(grave, Json{{"type", "JumpScare"}, {"boundXZ", Json::array({-147, -134, -25, 25})}});
  Child(group, grave);
  return group;
}

}  // namespace

// Erases only what the plan already holds, so it has to run after the parks' trees, crates and
// props are planned.
void PlanActivities(TownPlan& plan) {
  ClearArea(plan, CourtCentre(plan), kCourtWidth + 4, kCourtLength + 2);
  ClearArea(plan, GreenCentre(plan), kGreenLength, kGreenWidth);
}

V3 CourtThrowerSpot(const TownPlan& plan) { return CourtCentre(plan) + V3{-kHandX, kSurface, kThrowerZ}; }
V3 GolfTeeSpot(const TownPlan& plan) { return GreenCentre(plan) + V3{kTeeX, kSurface, 0}; }

// Child returns a reference into the group's array, which the next Child on that group may
// reallocate; finish with each reference before adding a sibling.
Json ActivitiesObject(const TownPlan& plan) {
  Json group = Object("Activities");
  Child(group, CourtScenery(CourtCentre(plan)));
  Json& basketball = Child(group, TemplateCopy("templates/activities/basketball.json", "Basketball", CourtThrowerSpot(plan)));
  // Both mini-game sets start switched off; the HUD's UIManager lists them by path.
  Inactive(basketball);
  Child(group, GreenScenery(GreenCentre(plan)));
  Json& golf = Child(group, TemplateCopy("templates/activities/golf.json", "Golf", GolfTeeSpot(plan)));
  Yaw(golf, 90);  // the hole lies east of the tee
  Inactive(golf);
  Json leave = Json::array({Json{{"target", "/HUD"}, {"component", "UIManager"}, {"method", "StartMiniGame"}, {"arg", false}}});
  golf["overrides"]["GolfUi/Leave"]["components"] = Json::array({Json{{"type", "Button"}, {"onClick", leave}}});
  Json& wheel = Child(group, TemplateCopy("templates/activities/ferris_wheel.json", "FerrisWheel", {kFerrisX, kGroundTop, kFerrisZ}));
  // These paths must name the same buttons that BindActivityHud overrides, and they count on the
  // HUD standing at /HUD.
  Add(wheel, Json{{"type", "FerrisWheel"}, {"rideBtn", "/HUD/MiniGames/RideBtn"}, {"leaveBtn", "/HUD/MiniGames/LeaveBtn"}});
  Child(group, JumpScares(plan));
  Child(group, TemplateCopy("templates/activities/plane.json", "Aeroplane", {0, 95, 0}));
  return group;
}

void BindActivityHud(Json& hud) {
  // Replaces the HUD copy's whole component list, so anything added to it earlier is lost.
  hud["components"] = Json::array({Json{{"type", "UIManager"},
                                        {"MiniGames", Json::array({"/Town/Activities/Basketball", "/Town/Activities/Golf"})}}});
  // Both buttons call the same method; only the argument tells boarding (true) from leaving
  // (false).
  auto ride = [](bool on) {
    return Json::array({Json{{"target", "/Managers/GameManager"}, {"component", "GameManager"}, {"method", "RideFerrisWheel"}, {"arg", on}}});
  };
  Json& overrides = hud["overrides"];
  overrides["MiniGames/RideBtn"]["components"] = Json::array({Json{{"type", "Button"}, {"onClick", ride(true)}}});
  overrides["MiniGames/LeaveBtn"]["components"] = Json::array({Json{{"type", "Button"}, {"onClick", ride(false)}}});
}

void LinkFerrisWheelCamera(Json& managers) {
  Json& components = managers["overrides"]["GameManager"]["components"];
  // A missing or empty list gets a GameManager entry first. An existing list is kept, and the
  // camera goes on its first entry, so GameManager must come first there.
  if (!components.is_array() || components.empty()) components = Json::array({Json{{"type", "GameManager"}}});
  components[0]["ferrisWheelCam"] = "/Town/Activities/FerrisWheel/Wheel/Seat0/RideCam";
}

}  // namespace towngen
