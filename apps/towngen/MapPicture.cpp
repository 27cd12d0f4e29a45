/*
 * Turns a town plan into PNG bytes by painting layers onto one square canvas, where each later
 * layer covers what lies beneath it. TownMapPng sets the order: paper, grass, roads, blocks, grid,
 * places, then the lettering in the margin. The drawing helpers share no state but the canvas
 * passed to them, and they read the plan without changing it. World coordinates in metres go
 * through PixelX and PixelY, while margin texts are placed straight in pixels.
 */
#include "apps/towngen/MapPicture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <stb/stb_easy_font.h>

#include "apps/towngen/GunShop.h"
#include "apps/towngen/Garages.h"
#include "apps/towngen/Helipad.h"
#include "apps/towngen/PlanCanvas.h"

namespace towngen {
namespace {

using namespace layout;

constexpr int kMargin = 64;  // room for the grid's numbers and the title
// Lines are counted from the ground's negative edge, not from zero, so they fall on round
// coordinates only while kGroundHalf is a multiple of this step. The title in DrawFrame states the
// step as plain text and must be changed along with it.
constexpr int kGridStep = 30;


const Rgb kPaper = Hex("#f4f1ea"), kGrass = Hex("#a3b88c"), kLotColor = Hex("#ddd3bd"), kPark = Hex("#7fb069"),
            kTreeColor = Hex("#3f6e34"), kInk = Hex("#202020"), kSpawn = Hex("#d7263d"), kSave = Hex("#1f6fd1"),
            kPlace = Hex("#6a3d9a");
const RoadColours kRoads{Hex("#cfccc4"), Hex("#55585c"), Hex("#e8d27a"), 0.2};

/// The plan canvas with the docs' margin, outlines and lettering.
class Canvas : public PlanCanvas {
 public:
  Canvas() : PlanCanvas(kMargin) {}

  /// A filled rectangle with a one-pixel outline.
  void Outlined(double x0, double z0, double x1, double z1, Rgb fill) {
    // The whole rectangle is first filled in a darker shade of its colour, then the inner part is
    // painted over it, which leaves the rim as the outline.
    FillWorld(x0, z0, x1, z1, Scaled(fill, 0.6));
    // Pixel y grows downward while z grows north, so the larger z gives the top edge. The min and
    // max also let callers pass the corners in either order.
    int px0 = PixelX(std::min(x0, x1)) + 1, py0 = PixelY(std::max(z0, z1)) + 1;
    int px1 = PixelX(std::max(x0, x1)) - 1, py1 = PixelY(std::min(z0, z1)) - 1;
    FillPixels(px0, py0, px1, py1, fill);
  }

  /// Text in the easy font, `scale` pixels to its unit, its top left at the pixel given.
  void Text(int x, int y, const std::string& text, Rgb c, int scale = 2) {
    // The font's functions take a non-const char pointer, hence the copy.
    std::string copy = text;
    // At 64 bytes a quad this holds 1024 quads, and the font stops when it is full, so a very long
    // text loses its end. Being static, it is shared by all calls, so two threads must not draw
    // text at once.
    static char buffer[64 * 1024];
    int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof buffer);
    for (int q = 0; q < quads; ++q) {
      const float* v = reinterpret_cast<const float*>(buffer + q * 64);  // four vertices of 16 bytes
      // Each vertex is four floats' worth of bytes (x, y, z, colour), so v[0] and v[1] are the
      // first corner and v[8] and v[9] the third, diagonally opposite. Those two are enough to
      // fill the quad as a rectangle.
      float qx0 = v[0], qy0 = v[1], qx1 = v[8], qy1 = v[9];
      FillPixels(x + static_cast<int>(qx0 * scale), y + static_cast<int>(qy0 * scale), x + static_cast<int>(qx1 * scale),
                 y + static_cast<int>(qy1 * scale), c);
    }
  }

  static int TextWidth(const std::string& text, int scale = 2) {
    std::string copy = text;
    return stb_easy_font_width(copy.data()) * scale;
  }

  /// A label centred on a world point, on a pale box so it reads over anything.
  void Label(double x, double z, const std::string& text, Rgb c, int scale = 2) {
    // Letters are taken as 7 units high, so scale 2 gives a box for 14 pixels of text.
    int w = TextWidth(text, scale), h = 7 * scale;
    int px = PixelX(x) - w / 2, py = PixelY(z) - h / 2;
    FillPixels(px - 3, py - 3, px + w + 2, py + h + 2, kPaper, 0.8);
    Text(px, py, text, c, scale);
  }
};

// Width runs along the front, so a building facing east or west has its width along z. One 10 wide
// and 6 deep facing east reaches 3 m from its base along x and 5 m along z. Footprint in
// MapPlan.cpp uses the same rule, and the two must stay alike.
void DrawBuilding(Canvas& c, const Building& b) {
  bool alongX = b.facing == Facing::North || b.facing == Facing::South;
  double hx = (alongX ? b.width : b.depth) / 2, hz = (alongX ? b.depth : b.width) / 2;
  c.Outlined(b.base.x - hx, b.base.z - hz, b.base.x + hx, b.base.z + hz, Hex(b.color));
  if (b.interior) c.Label(b.base.x, b.base.z, b.tv ? "TV SHOP" : "SHOP", kInk, 1);
}

void DrawBlocks(Canvas& c, const TownPlan& plan) {
  for (const Block& b : plan.blocks) {
    c.FillWorld(b.lot, b.park ? kPark : kLotColor);
    for (const Building& building : b.buildings) DrawBuilding(c, building);
    // Trees come after the buildings of their block, so a crown near a wall is drawn over the
    // roof.
    for (const Tree& t : b.trees) c.Disc(t.base.x, t.base.z, 1.5 * t.scale, kTreeColor);
    if (b.park) c.Label(b.lot.cx(), b.lot.z1 - 6, "PARK", kInk, 1);
  }
}

void DrawGrid(Canvas& c) {
  for (int v = -static_cast<int>(kGroundHalf); v <= static_cast<int>(kGroundHalf); v += kGridStep) {
    // One value serves both axes: v is an x for the upright line and a z for the level one, which
    // works because the ground is a square centred on the origin.
    int px = c.PixelX(v), py = c.PixelY(v);
    c.FillPixels(px, kMargin, px + 1, c.side() - kMargin, kInk, 0.25);
    c.FillPixels(kMargin, py, c.side() - kMargin, py + 1, kInk, 0.25);
    std::string n = std::to_string(v);
    int w = Canvas::TextWidth(n);
    c.Text(px - w / 2, c.side() - kMargin + 8, n, kInk);  // x along the bottom
    // Moving up 7 pixels centres the 14-pixel-high number on its line, and subtracting w aligns
    // the numbers at their right ends.
    c.Text(kMargin - w - 6, py - 7, n, kInk);            // z up the left side
  }
}

std::string Upper(std::string text) {
  // The parameter is unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char may hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return text;
}

void DrawPlaces(Canvas& c, const TownPlan& plan) {
  // Spinners that are not windmills, such as the turning signs, get no label.
  for (const SpinnerProp& s : plan.spinners)
    if (s.windmill) c.Label(s.base.x, s.base.z, "WINDMILL", kPlace, 1);
  c.FillWorld(-3, kLookoutZ - 3, 3, kLookoutZ + 3, Hex("#8a8f96"));
  c.Label(0, kLookoutZ - 7, "LOOKOUT", kPlace);
  std::vector<Marker> places = ShopPlaces();
  places.push_back(HelipadPlace());
  for (const Marker& g : GaragePlaces()) places.push_back(g);
  for (const Marker& m : places) {
    c.FillWorld(m.position.x - 4, m.position.z - 4, m.position.x + 4, m.position.z + 4, Hex("#8c6d46"));
    c.Label(m.position.x, m.position.z, Upper(m.name), kPlace, 1);
  }
  for (const Marker& s : plan.savePoints) {
    c.FillWorld(s.position.x - 2, s.position.z - 2, s.position.x + 2, s.position.z + 2, kSave);
    c.Label(s.position.x, s.position.z - 6, "SAVE", kSave, 1);
  }
  // District names are drawn after the places and save points, so where they overlap the large
  // name wins. Only the spawn's mark and label come later.
  for (const District& d : plan.districts) c.Label(d.centre.x, d.centre.z, Upper(d.name), kInk, 3);
  c.Disc(kSpawnX, kSpawnZ, 2.5, kSpawn);
  c.Label(kSpawnX + 17, kSpawnZ, "START", kSpawn);
}

void DrawFrame(Canvas& c) {
  c.Text(kMargin, 12, "SANDTOWN  -  TOWN PLAN  (METRES, X EAST, Z NORTH, GRID 30 M)", kInk);
  int x = c.side() - kMargin + 14, y = kMargin + 4;
  // At scale 3 the letter is 21 pixels high, so the bar that starts 24 below its top clears it.
  c.Text(x + 2, y, "N", kInk, 3);
  c.FillPixels(x + 6, y + 24, x + 9, y + 60, kInk);
}

}  // namespace

std::vector<unsigned char> TownMapPng(const TownPlan& plan) {
  Canvas c;
  // Paper covers the whole image, margin included, before the grass fills just the ground.
  c.FillPixels(0, 0, c.side(), c.side(), kPaper);
  c.FillWorld(-kGroundHalf, -kGroundHalf, kGroundHalf, kGroundHalf, kGrass);
  DrawRoadGrid(c, kRoads);
  DrawBlocks(c, plan);
  DrawGrid(c);
  DrawPlaces(c, plan);
  DrawFrame(c);
  return c.Png();
}

}  // namespace towngen
