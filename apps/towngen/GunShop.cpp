/*
 * Builds the weapon shop and the property yards as object trees, and separately a root object
 * whose inventory component refers to them. The two sides are joined by path strings and list
 * positions: the weapon and yard tables produce both the objects and the paths to them. Renaming a
 * group or child in the trees therefore means changing the paths assembled in ShopKeeper as well.
 */
#include "apps/towngen/GunShop.h"

#include <string>

#include "apps/towngen/Nodes.h"
#include "apps/towngen/Plan.h"

namespace towngen {
namespace {

using namespace layout;

// The shop stands outside the ring, south of the middle road, open to the north.
constexpr double kShopZ = -139, kShopHalfWidth = 9, kShopDepth = 10;
// The back wall comes out at z = -144 and the counter at -139.5, which leaves 4.5 m between their
// centre lines for the displays and the shopkeeper.
constexpr double kBackZ = kShopZ - kShopDepth / 2, kCounterZ = kShopZ - 0.5;
// These absolute scene paths are written by hand, so they hold only while the shop is named
// GunShop under Town and the rigs sit under this weapon holder.
const char* const kShop = "/Town/GunShop";
const char* const kWeapons = "/PlayerRig/Player/FPSCamera/WeaponHolder/";

// Entry i of each list is one weapon and its place in the weapon save: never reorder.
struct ForSale {
  const char* name;
  const char* rig;
  int price;
  const char* color;
};
constexpr ForSale kForSale[] = {
    {"Rifle", "Rifle_Rig", 1500, "#2b2f2a"},  {"ShotGun", "ShotGun_Rig", 1200, "#6b4a2b"},
    {"Pistol", "Pistol_Rig", 500, "#2a2a2e"}, {"Launcher", "Launcher_Rig", 3000, "#4b5a3a"},
    {"SnowBall", "SnowBall_Rig", 200, "#f4f8ff"},
};

// A yard's position in the table becomes its propertyId, so reordering renumbers the yards.
// Centres 40 m apart with yards 12 m deep leave 28 m between neighbours.
struct Yard {
  const char* name;
  double z;
  int price;
};
// Dearer than a first start's balance: a player earns before buying.
constexpr Yard kYards[] = {{"YardNorth", 40, 11000}, {"YardMiddle", 0, 12500}, {"YardSouth", -40, 15000}};
constexpr double kYardX = 140, kYardHalf = 6;

// Displays stand 3 m apart starting at x = -6, so five weapons end at x = 6 and are centred in the
// shop. A sixth would land at x = 9, inside the east wall.
double DisplayX(size_t i) { return -6 + 3.0 * static_cast<double>(i); }

// A world-space label floating above a display, with the price in it.
Json PriceLabel(int price) {
  Json label = Object("Label", {0, 0.45, 0.1});
  // The canvas is 240 by 60 units, which this scale turns into 1.2 by 0.3 m, narrow enough for
  // displays 3 m apart.
  Scale(label, 0.005);
  Add(label, Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}});
  Add(label, Json{{"type", "RectTransform"}, {"sizeDelta", Json::array({240, 60})}});
  Json& text = Child(label, Object("Price"));
  // Anchors in opposite corners with no added size stretch the text over the whole canvas, so
  // resizing the canvas resizes the text area too.
  Add(text, Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0, 0})}, {"anchorMax", Json::array({1, 1})},
                 {"sizeDelta", Json::array({0, 0})}});
  Add(text, Json{{"type", "Text"}, {"text", std::to_string(price) + "$"}, {"fontSize", 48},
                 {"alignment", "MiddleCenter"}, {"color", "#ffd54f"}});
  return label;
}

Json Display(size_t i) {
  const ForSale& w = kForSale[i];
  Json display = Object(w.name, {DisplayX(i), 1.4, kBackZ + 0.8});
  Tag(display, "WPN");
  Add(display, Mesh("box", {0.9, 0.25, 0.25}, w.color));
  Add(display, BoxCollider({1.0, 0.5, 0.5}));
  // The id ties this display to entry i of the inventory's lists, which ShopKeeper fills from the
  // same table.
  Add(display, Json{{"type", "GunId"}, {"id", static_cast<int>(i)}, {"price", w.price}, {"bought", false}});
  Child(display, PriceLabel(w.price));
  return display;
}

// The counter is 1 m high, so a box 0.5 m tall centred at 1.25 rests exactly on its top.
Json CounterBox(const char* name, const char* tag, double x, const char* color) {
  Json box = Object(name, {x, 1.25, kCounterZ});
  Tag(box, tag);
  Add(box, Box({0.8, 0.5, 0.6}, color));
  Add(box, BoxCollider({0.8, 0.5, 0.6}));
  return box;
}

Json Walls() {
  Json walls = Object("Walls");
  const double h = 4, t = 0.3;
  Child(walls, SolidBox("Back", {0, h / 2, kBackZ}, {2 * kShopHalfWidth, h, t}, "#b0795a"));
  Child(walls, SolidBox("West", {-kShopHalfWidth, h / 2, kShopZ}, {t, h, kShopDepth}, "#b0795a"));
  Child(walls, SolidBox("East", {kShopHalfWidth, h / 2, kShopZ}, {t, h, kShopDepth}, "#b0795a"));
  Child(walls, SolidBox("Roof", {0, h + t / 2, kShopZ}, {2 * kShopHalfWidth, t, kShopDepth}, "#6d4c41"));
  return walls;
}

// A yard behind a gate on its west side, facing the ring; its dealer waits by the gate.
Json YardObject(size_t k) {
  const Yard& y = kYards[k];
  Json yard = Object(y.name, {kYardX, kGroundTop, y.z});
  const double h = 2.2, t = 0.3, gap = 3;
  // The gate takes the middle 3 m of the 12 m west side, and the rest is shared equally: (12 - 3)
  // / 2 = 4.5 m of wall on each side, centred at z = 3.75 and -3.75.
  const double side = (2 * kYardHalf - gap) / 2;
  Child(yard, SolidBox("East", {kYardHalf, h / 2, 0}, {t, h, 2 * kYardHalf}, "#8d6e63"));
  Child(yard, SolidBox("North", {0, h / 2, kYardHalf}, {2 * kYardHalf, h, t}, "#8d6e63"));
  Child(yard, SolidBox("South", {0, h / 2, -kYardHalf}, {2 * kYardHalf, h, t}, "#8d6e63"));
  Child(yard, SolidBox("WestNorth", {-kYardHalf, h / 2, kYardHalf - side / 2}, {t, h, side}, "#8d6e63"));
  Child(yard, SolidBox("WestSouth", {-kYardHalf, h / 2, -kYardHalf + side / 2}, {t, h, side}, "#8d6e63"));
  Child(yard, SolidBox("Gate", {-kYardHalf, h / 2, 0}, {t, h, gap}, "#c62828"));
  Child(yard, SolidBox("House", {1.5, 1.75, 0}, {5, 3.5, 6}, "#ffe0b2"));
  // The dealer stands 2 m outside the gate, within reach while it is closed, and at z = 2.5 is
  // clear of the opening, which ends at 1.5.
  Json dealer = Object("Dealer", {-kYardHalf - 2, kGroundTop, 2.5});
  Tag(dealer, "Propt");
  Add(dealer, BoxCollider({0.8, 1.9, 0.8}, {0, 0.95, 0}));
  Add(Child(dealer, Object("Body", {0, 0.95, 0})), Mesh("capsule", {0.5, 0.9, 0.5}, "#1565c0"));
  // Both paths are relative to the dealer, so the gate must remain its sibling; in return the same
  // text works for each yard.
  Add(dealer, Json{{"type", "PropertyDealer"}, {"propertyId", static_cast<int>(k)}, {"price", y.price},
                   {"lockObject", "../Gate"}, {"particlePos", "../Gate"}});
  Child(yard, dealer);
  return yard;
}

}  // namespace

Json GunShop() {
  Json shop = Object("GunShop", {0, kGroundTop, 0});
  Child(shop, Walls());
  Child(shop, SolidBox("Counter", {0, 0.5, kCounterZ}, {2 * kShopHalfWidth - 4, 1, 0.8}, "#795548"));
  Json displays = Object("Displays");
  for (size_t i = 0; i < std::size(kForSale); ++i) Child(displays, Display(i));
  Child(shop, displays);
  Child(shop, CounterBox("AmmoBox", "Ammo", -2, "#556b2f"));
  Child(shop, CounterBox("NadeBox", "Nade", 2, "#3e4a2b"));
  Json keeper = Object("Shopkeeper", {1.5, kGroundTop, kCounterZ - 1.5});  // between two displays
  Add(Child(keeper, Object("Body", {0, 0.95, 0})), Mesh("capsule", {0.5, 0.9, 0.5}, "#6a1b9a"));
  Child(shop, keeper);
  return shop;
}

Json PropertyYards() {
  Json yards = Object("PropertyYards");
  for (size_t k = 0; k < std::size(kYards); ++k) Child(yards, YardObject(k));
  return yards;
}

// Fills three parallel lists from the weapon table. The first entry gives
// /Town/GunShop/Displays/Rifle, the same path followed by /Label/Price, and the Rifle_Rig path
// under the weapon holder.
Json ShopKeeper() {
  Json guns = Json::array(), labels = Json::array(), rigs = Json::array(), dealers = Json::array();
  for (const ForSale& w : kForSale) {
    std::string display = std::string(kShop) + "/Displays/" + w.name;
    guns.push_back(display);
    labels.push_back(display + "/Label/Price");
    rigs.push_back(std::string(kWeapons) + w.rig);
  }
  // Keeping the table's order makes position k in this list agree with the propertyId set in
  // YardObject.
  for (const Yard& y : kYards) dealers.push_back(std::string("/Town/PropertyYards/") + y.name + "/Dealer");
  Json keeper = Object("Shop");
  Add(keeper, Json{{"type", "Inventory"},   {"ammoPrice", 100}, {"grenadePrice", 50}, {"guns", guns},
                   {"gunText", labels},     {"soldColor", "#9e9e9e"}, {"RealGuns", rigs},
                   {"Dealers", dealers}});
  return keeper;
}

// Markers use the constants that place the objects, so moving the shop or a yard moves its marker
// too.
std::vector<Marker> ShopPlaces() {
  std::vector<Marker> places{{"Gun shop", {0, kLotTop, kShopZ}}};
  for (const Yard& y : kYards) places.push_back({"Yard", {kYardX, kLotTop, y.z}});
  return places;
}

}  // namespace towngen
