#include "apps/towngen/BlockPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apps/towngen/Nodes.h"

namespace towngen {
namespace {

constexpr double kSetback = 0.5;     // from the lot edge to a building's front
constexpr double kRowDepthMax = 13;  // keeps the courtyard open
constexpr double kShopHeight = 4.5;

const std::vector<std::string> kFacades = {"#c8b89a", "#b5651d", "#d9c5a0", "#8a9ba8", "#e0d7c6",
                                           "#a0522d", "#c2b280", "#9aa5b1", "#d4a373", "#7d8b99",
                                           "#e6ccb2", "#b08968", "#f2e8cf", "#6c757d", "#cb997e"};
const std::vector<std::string> kCrowns = {"#3f7d3a", "#4f8f3f", "#2f6b34", "#5c9a44", "#6b8f2f"};

std::string Jitter(const std::string& hex, Rng& rng) {
  unsigned r = 0, g = 0, b = 0;
  std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b);
  int shift = rng.Int(-12, 12);
  auto channel = [shift](unsigned c) { return std::clamp(static_cast<int>(c) + shift, 0, 255); };
  char out[8];
  std::snprintf(out, sizeof out, "#%02x%02x%02x", channel(r), channel(g), channel(b));
  return out;
}

double Round(double v, double step) { return std::round(v / step) * step; }

/// The tallest buildings stand near the middle of town.
double HeightFor(const Block& block, Rng& rng) {
  double away = std::hypot(block.lot.cx(), block.lot.cz());
  double tallest = 10 + 26 * std::clamp(1 - away / 170, 0.0, 1.0);
  return Round(rng.Uniform(6, tallest), 0.5);
}

/// Puts a building with its front on the lot edge it faces (less the setback),
/// its middle `along` that edge.
void Place(Building& b, const Rect& lot, double along) {
  switch (b.facing) {
    case Facing::North: b.base = {along, layout::kLotTop, lot.z1 - kSetback - b.depth / 2}; break;
    case Facing::South: b.base = {along, layout::kLotTop, lot.z0 + kSetback + b.depth / 2}; break;
    case Facing::East: b.base = {lot.x1 - kSetback - b.depth / 2, layout::kLotTop, along}; break;
    case Facing::West: b.base = {lot.x0 + kSetback + b.depth / 2, layout::kLotTop, along}; break;
  }
}

Building NewBuilding(Block& block, Facing facing, double width, Rng& rng) {
  Building b;
  b.name = Numbered("Building", block.buildings.size());
  b.facing = facing;
  b.width = Round(width, 0.5);
  b.depth = Round(rng.Uniform(8, kRowDepthMax), 0.5);
  b.height = HeightFor(block, rng);
  b.color = Jitter(rng.Pick(kFacades), rng);
  return b;
}

/// Packs buildings of varied widths along a row from `start` to `end`.
void PlanRow(Block& block, Facing facing, double start, double end, Rng& rng) {
  double cursor = start + kSetback;
  while (end - kSetback - cursor >= 7) {
    double width = std::min(rng.Uniform(8, 15), end - kSetback - cursor);
    Building b = NewBuilding(block, facing, width, rng);
    Place(b, block.lot, cursor + b.width / 2);
    block.buildings.push_back(b);
    cursor += b.width + Round(rng.Uniform(1.5, 3.5), 0.5);
  }
}

/// Turns one wide building of the north or south row into a low shop.
void MakeShop(Block& block, Rng& rng) {
  std::vector<size_t> wide;
  for (size_t k = 0; k < block.buildings.size(); ++k) {
    const Building& b = block.buildings[k];
    if ((b.facing == Facing::North || b.facing == Facing::South) && b.width >= 10) wide.push_back(k);
  }
  if (wide.empty()) return;
  Building& shop = block.buildings[rng.Pick(wide)];
  shop.interior = true;
  shop.height = kShopHeight;
  shop.depth = std::min(shop.depth, 10.0);
  Place(shop, block.lot, shop.base.x);
}

void AddCrate(Block& block, double x, double z, Rng& rng) {
  Crate c;
  c.name = Numbered("Crate", block.crates.size());
  c.scale = Round(rng.Uniform(0.8, 1.2), 0.05);
  c.position = {x, layout::kLotTop + c.scale / 2 + 0.01, z};
  c.yaw = Round(rng.Uniform(0, 90), 1);
  block.crates.push_back(c);
}

}  // namespace

void PlanBuildings(Block& block, Rng& rng) {
  const Rect& lot = block.lot;
  PlanRow(block, Facing::North, lot.x0, lot.x1, rng);
  PlanRow(block, Facing::South, lot.x0, lot.x1, rng);
  // The east and west sides hold one building each between the rows.
  for (Facing facing : {Facing::East, Facing::West}) {
    Building b = NewBuilding(block, facing, rng.Uniform(8, 13), rng);
    Place(b, lot, lot.cz() + Round(rng.Uniform(-1, 1), 0.5));
    block.buildings.push_back(b);
  }
  MakeShop(block, rng);
  int crates = rng.Int(2, 3);
  for (int k = 0; k < crates; ++k)
    AddCrate(block, lot.cx() + rng.Uniform(-5, 5), lot.cz() + rng.Uniform(-5, 5), rng);
}

void PlanPark(Block& block, Rng& rng) {
  const Rect& lot = block.lot;
  for (double gz : {-16.0, -8.0, 8.0, 16.0})
    for (double gx : {-16.0, -8.0, 8.0, 16.0}) {
      if (rng.Chance(0.15)) continue;
      Tree t;
      t.name = Numbered("Tree", block.trees.size());
      t.base = {lot.cx() + gx + Round(rng.Uniform(-2, 2), 0.1), layout::kLotTop,
                lot.cz() + gz + Round(rng.Uniform(-2, 2), 0.1)};
      t.scale = Round(rng.Uniform(0.8, 1.3), 0.05);
      t.crownColor = Jitter(rng.Pick(kCrowns), rng);
      block.trees.push_back(t);
    }
  // Fences of 4 m along each edge, leaving the middle two out as the entrance.
  const double inset = 0.5, half = lot.width() / 2 - inset;
  for (int side = 0; side < 4; ++side)
    for (double along = -18; along <= 18; along += 4) {
      if (std::abs(along) < 3) continue;
      Fence f;
      f.name = Numbered("Fence", block.fences.size());
      f.alongX = side < 2;
      double across = side % 2 == 0 ? half : -half;
      f.base = f.alongX ? V3{lot.cx() + along, layout::kLotTop, lot.cz() + across}
                        : V3{lot.cx() + across, layout::kLotTop, lot.cz() + along};
      block.fences.push_back(f);
    }
  AddCrate(block, lot.cx() - 4, lot.cz() + 5, rng);
  AddCrate(block, lot.cx() + 4, lot.cz() + 5, rng);
}

namespace {

// A spot in the courtyard or park clear of the crates, the other props, the
// trees and a park's save point in the middle; false when none turned up.
bool FreeSpot(const Block& block, Rng& rng, V3& at) {
  const Rect& lot = block.lot;
  for (int tries = 0; tries < 20; ++tries) {
    at = {lot.cx() + Round(rng.Uniform(-7, 7), 0.1), layout::kLotTop, lot.cz() + Round(rng.Uniform(-7, 7), 0.1)};
    auto near = [&](V3 other, double reach) { return std::hypot(other.x - at.x, other.z - at.z) < reach; };
    bool crowded = near({lot.cx(), 0, lot.cz()}, 2.5) ||
                   std::any_of(block.crates.begin(), block.crates.end(), [&](const Crate& c) { return near(c.position, 1.8); }) ||
                   std::any_of(block.props.begin(), block.props.end(), [&](const LooseProp& p) { return near(p.position, 1.8); }) ||
                   std::any_of(block.trees.begin(), block.trees.end(), [&](const Tree& t) { return near(t.base, 1.2); });
    if (!crowded) return true;
  }
  return false;
}

void AddProp(Block& block, PropKind kind, V3 at, Rng& rng) {
  static const char* const kNames[] = {"Barrel", "Cone", "Bin", "Cash"};
  LooseProp prop;
  prop.kind = kind;
  prop.name = Numbered(kNames[static_cast<int>(kind)], block.props.size());
  prop.position = at;
  prop.yaw = Round(rng.Uniform(0, 360), 1);
  block.props.push_back(prop);
}

}  // namespace

void PlanLooseProps(Block& block, Rng& rng) {
  int count = rng.Int(2, 4);
  V3 at;
  for (int k = 0; k < count; ++k)
    if (FreeSpot(block, rng, at)) AddProp(block, static_cast<PropKind>(rng.Int(0, 2)), at, rng);
  // Now and then a bundle of notes someone dropped.
  if (rng.Chance(0.5) && FreeSpot(block, rng, at)) AddProp(block, PropKind::Cash, at, rng);
}

}  // namespace towngen
