#include "apps/towngen/GameMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace towngen {
namespace {

using namespace layout;

constexpr int kPixelsPerMetre = 3;
constexpr int kSide = static_cast<int>(2 * kGroundHalf) * kPixelsPerMetre;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

Rgb Hex(const std::string& text) {
  unsigned r = 128, g = 128, b = 128;
  if (text.size() == 7 && text[0] == '#') std::sscanf(text.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

Rgb Scaled(Rgb c, double f) {
  const auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
  return {s(c.r), s(c.g), s(c.b)};
}

const Rgb kGrass = Hex("#7d9a5e"), kPavementColour = Hex("#b9b5ab"), kRoad = Hex("#3f4246"),
          kLaneMark = Hex("#d9c25e"), kLot = Hex("#c9bea5"), kPark = Hex("#6c9c53"), kTree = Hex("#335d2b"),
          kSave = Hex("#2f7fe0");

// An RGB picture of the ground in world metres (x east, z north, north up).
class Picture {
 public:
  Picture() : pixels_(static_cast<size_t>(kSide) * kSide * 3) {}
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  void Fill(double x0, double z0, double x1, double z1, Rgb c) {
    const int px0 = Column(std::min(x0, x1)), px1 = Column(std::max(x0, x1));
    const int py0 = Row(std::max(z0, z1)), py1 = Row(std::min(z0, z1));
    for (int y = std::max(py0, 0); y < std::min(py1, kSide); ++y)
      for (int x = std::max(px0, 0); x < std::min(px1, kSide); ++x) {
        std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * kSide + x) * 3];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
      }
  }
  void Fill(const Rect& r, Rgb c) { Fill(r.x0, r.z0, r.x1, r.z1, c); }

  // A roof with a darker rim, so neighbouring buildings read apart.
  void Roof(double x0, double z0, double x1, double z1, Rgb c) {
    Fill(x0, z0, x1, z1, Scaled(c, 0.6));
    const double rim = 1.0 / kPixelsPerMetre;
    Fill(x0 + rim, z0 + rim, x1 - rim, z1 - rim, c);
  }

  void Disc(double x, double z, double radius, Rgb c) {
    for (double dz = -radius; dz <= radius; dz += 1.0 / kPixelsPerMetre)
      for (double dx = -radius; dx <= radius; dx += 1.0 / kPixelsPerMetre)
        if (dx * dx + dz * dz <= radius * radius) Fill(x + dx, z + dz, x + dx + 0.34, z + dz + 0.34, c);
  }

 private:
  static int Column(double x) { return static_cast<int>(std::lround((x + kGroundHalf) * kPixelsPerMetre)); }
  static int Row(double z) { return static_cast<int>(std::lround((kGroundHalf - z) * kPixelsPerMetre)); }
  std::vector<std::uint8_t> pixels_;
};

void DrawRoads(Picture& p) {
  p.Fill(-kRingOuter, -kRingOuter, kRingOuter, kRingOuter, kPavementColour);
  const double from = kLines[0] - kRoadHalf, to = kLines[kLineCount - 1] + kRoadHalf;
  for (double line : kLines) {
    p.Fill(line - kRoadHalf, from, line + kRoadHalf, to, kRoad);
    p.Fill(from, line - kRoadHalf, to, line + kRoadHalf, kRoad);
  }
  for (double line : kLines)
    for (double t = from; t < to; t += 8) {
      p.Fill(line - 0.3, t, line + 0.3, t + 4, kLaneMark);
      p.Fill(t, line - 0.3, t + 4, line + 0.3, kLaneMark);
    }
}

void DrawBlocks(Picture& p, const TownPlan& plan) {
  for (const Block& b : plan.blocks) {
    p.Fill(b.lot, b.park ? kPark : kLot);
    for (const Building& building : b.buildings) {
      const bool alongX = building.facing == Facing::North || building.facing == Facing::South;
      const double hx = (alongX ? building.width : building.depth) / 2;
      const double hz = (alongX ? building.depth : building.width) / 2;
      p.Roof(building.base.x - hx, building.base.z - hz, building.base.x + hx, building.base.z + hz,
             Hex(building.color));
    }
    for (const Tree& t : b.trees) p.Disc(t.base.x, t.base.z, 1.5 * t.scale, kTree);
  }
  for (const Marker& s : plan.savePoints)
    p.Fill(s.position.x - 2, s.position.z - 2, s.position.x + 2, s.position.z + 2, kSave);
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  auto* bytes = static_cast<unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> GameMapPng(const TownPlan& plan) {
  Picture p;
  p.Fill(-kGroundHalf, -kGroundHalf, kGroundHalf, kGroundHalf, kGrass);
  DrawRoads(p);
  DrawBlocks(p, plan);
  std::vector<unsigned char> png;
  stbi_write_png_to_func(AppendBytes, &png, kSide, kSide, 3, p.pixels().data(), kSide * 3);
  return png;
}

}  // namespace towngen
