#include "apps/towngen/MapPicture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <stb/stb_easy_font.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "apps/towngen/GunShop.h"
#include "apps/towngen/Garages.h"
#include "apps/towngen/Helipad.h"

namespace towngen {
namespace {

using namespace layout;

constexpr int kPixelsPerMetre = 3;
constexpr int kMargin = 64;  // room for the grid's numbers and the title
constexpr int kGridStep = 30;
constexpr int kSide = static_cast<int>(2 * kGroundHalf) * kPixelsPerMetre + 2 * kMargin;

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
};

Color Hex(const std::string& text) {
  unsigned r = 128, g = 128, b = 128;
  if (text.size() == 7 && text[0] == '#') std::sscanf(text.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

Color Darker(Color c) {
  return {static_cast<std::uint8_t>(c.r * 0.6), static_cast<std::uint8_t>(c.g * 0.6), static_cast<std::uint8_t>(c.b * 0.6)};
}

const Color kPaper = Hex("#f4f1ea"), kGrass = Hex("#a3b88c"), kPavementColor = Hex("#cfccc4"),
            kRoad = Hex("#55585c"), kLaneMark = Hex("#e8d27a"), kLotColor = Hex("#ddd3bd"), kPark = Hex("#7fb069"),
            kTreeColor = Hex("#3f6e34"), kInk = Hex("#202020"), kSpawn = Hex("#d7263d"), kSave = Hex("#1f6fd1"),
            kPlace = Hex("#6a3d9a");

/// An RGB picture of the ground, drawn in world metres (x east, z north).
class Canvas {
 public:
  Canvas() : pixels_(static_cast<size_t>(kSide) * kSide * 3) {}

  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  static int PixelX(double x) { return kMargin + static_cast<int>(std::lround((x + kGroundHalf) * kPixelsPerMetre)); }
  static int PixelY(double z) { return kMargin + static_cast<int>(std::lround((kGroundHalf - z) * kPixelsPerMetre)); }

  /// Fills the pixel rectangle [x0, x1) x [y0, y1), blending by `alpha`.
  void FillPixels(int x0, int y0, int x1, int y1, Color c, double alpha = 1) {
    x0 = std::clamp(x0, 0, kSide), x1 = std::clamp(x1, 0, kSide);
    y0 = std::clamp(y0, 0, kSide), y1 = std::clamp(y1, 0, kSide);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * kSide + x) * 3];
        p[0] = Mix(p[0], c.r, alpha), p[1] = Mix(p[1], c.g, alpha), p[2] = Mix(p[2], c.b, alpha);
      }
  }

  void FillWorld(double x0, double z0, double x1, double z1, Color c, double alpha = 1) {
    FillPixels(PixelX(std::min(x0, x1)), PixelY(std::max(z0, z1)), PixelX(std::max(x0, x1)), PixelY(std::min(z0, z1)),
               c, alpha);
  }
  void FillWorld(const Rect& r, Color c) { FillWorld(r.x0, r.z0, r.x1, r.z1, c); }

  /// A filled rectangle with a one-pixel outline.
  void Outlined(double x0, double z0, double x1, double z1, Color fill) {
    FillWorld(x0, z0, x1, z1, Darker(fill));
    int px0 = PixelX(std::min(x0, x1)) + 1, py0 = PixelY(std::max(z0, z1)) + 1;
    int px1 = PixelX(std::max(x0, x1)) - 1, py1 = PixelY(std::min(z0, z1)) - 1;
    FillPixels(px0, py0, px1, py1, fill);
  }

  void Disc(double x, double z, double radiusMetres, Color c) {
    int cx = PixelX(x), cy = PixelY(z);
    int r = std::max(1, static_cast<int>(radiusMetres * kPixelsPerMetre));
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx * dx + dy * dy <= r * r) FillPixels(cx + dx, cy + dy, cx + dx + 1, cy + dy + 1, c);
  }

  /// Text in the easy font, `scale` pixels to its unit, its top left at the pixel given.
  void Text(int x, int y, const std::string& text, Color c, int scale = 2) {
    std::string copy = text;
    static char buffer[64 * 1024];
    int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer, sizeof buffer);
    for (int q = 0; q < quads; ++q) {
      const float* v = reinterpret_cast<const float*>(buffer + q * 64);  // four vertices of 16 bytes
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
  void Label(double x, double z, const std::string& text, Color c, int scale = 2) {
    int w = TextWidth(text, scale), h = 7 * scale;
    int px = PixelX(x) - w / 2, py = PixelY(z) - h / 2;
    FillPixels(px - 3, py - 3, px + w + 2, py + h + 2, kPaper, 0.8);
    Text(px, py, text, c, scale);
  }

 private:
  static std::uint8_t Mix(std::uint8_t from, std::uint8_t to, double alpha) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * alpha));
  }

  std::vector<std::uint8_t> pixels_;
};

void DrawRoads(Canvas& c) {
  c.FillWorld(-kRingOuter, -kRingOuter, kRingOuter, kRingOuter, kPavementColor);
  const double from = kLines[0] - kRoadHalf, to = kLines[kLineCount - 1] + kRoadHalf;
  for (double line : kLines) {
    c.FillWorld(line - kRoadHalf, from, line + kRoadHalf, to, kRoad);
    c.FillWorld(from, line - kRoadHalf, to, line + kRoadHalf, kRoad);
  }
  for (double line : kLines)
    for (double t = from; t < to; t += 8) {
      c.FillWorld(line - 0.2, t, line + 0.2, t + 4, kLaneMark);
      c.FillWorld(t, line - 0.2, t + 4, line + 0.2, kLaneMark);
    }
}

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
    for (const Tree& t : b.trees) c.Disc(t.base.x, t.base.z, 1.5 * t.scale, kTreeColor);
    if (b.park) c.Label(b.lot.cx(), b.lot.z1 - 6, "PARK", kInk, 1);
  }
}

void DrawGrid(Canvas& c) {
  for (int v = -static_cast<int>(kGroundHalf); v <= static_cast<int>(kGroundHalf); v += kGridStep) {
    int px = Canvas::PixelX(v), py = Canvas::PixelY(v);
    c.FillPixels(px, kMargin, px + 1, kSide - kMargin, kInk, 0.25);
    c.FillPixels(kMargin, py, kSide - kMargin, py + 1, kInk, 0.25);
    std::string n = std::to_string(v);
    int w = Canvas::TextWidth(n);
    c.Text(px - w / 2, kSide - kMargin + 8, n, kInk);  // x along the bottom
    c.Text(kMargin - w - 6, py - 7, n, kInk);            // z up the left side
  }
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::toupper(ch); });
  return text;
}

void DrawPlaces(Canvas& c, const TownPlan& plan) {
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
  for (const District& d : plan.districts) c.Label(d.centre.x, d.centre.z, Upper(d.name), kInk, 3);
  c.Disc(kSpawnX, kSpawnZ, 2.5, kSpawn);
  c.Label(kSpawnX + 17, kSpawnZ, "START", kSpawn);
}

void DrawFrame(Canvas& c) {
  c.Text(kMargin, 12, "SANDTOWN  -  TOWN PLAN  (METRES, X EAST, Z NORTH, GRID 30 M)", kInk);
  int x = kSide - kMargin + 14, y = kMargin + 4;
  c.Text(x + 2, y, "N", kInk, 3);
  c.FillPixels(x + 6, y + 24, x + 9, y + 60, kInk);
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  auto* bytes = static_cast<unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> TownMapPng(const TownPlan& plan) {
  Canvas c;
  c.FillPixels(0, 0, kSide, kSide, kPaper);
  c.FillWorld(-kGroundHalf, -kGroundHalf, kGroundHalf, kGroundHalf, kGrass);
  DrawRoads(c);
  DrawBlocks(c, plan);
  DrawGrid(c);
  DrawPlaces(c, plan);
  DrawFrame(c);
  std::vector<unsigned char> png;
  stbi_write_png_to_func(AppendBytes, &png, kSide, kSide, 3, c.pixels().data(), kSide * 3);
  return png;
}

}  // namespace towngen
