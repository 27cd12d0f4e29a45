#pragma once
// An RGB picture of the town's ground drawn in world metres (x east, z north,
// north up) at three pixels a metre, with an optional margin round it: what
// both the docs' town map and the game's map picture are drawn on.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/towngen/Plan.h"

namespace towngen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

/// "#rrggbb"; grey for anything else.
Rgb Hex(const std::string& text);
/// Each channel times `f`, kept within 0 to 255.
Rgb Scaled(Rgb c, double f);

class PlanCanvas {
 public:
  static constexpr int kPixelsPerMetre = 3;

  explicit PlanCanvas(int margin);

  int side() const { return side_; }
  int margin() const { return margin_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  int PixelX(double x) const;
  int PixelY(double z) const;

  /// Fills the pixel rectangle [x0, x1) x [y0, y1), blending by `alpha`.
  void FillPixels(int x0, int y0, int x1, int y1, Rgb c, double alpha = 1);
  void FillWorld(double x0, double z0, double x1, double z1, Rgb c, double alpha = 1);
  void FillWorld(const Rect& r, Rgb c) { FillWorld(r.x0, r.z0, r.x1, r.z1, c); }
  void Disc(double x, double z, double radiusMetres, Rgb c);

  /// The picture as the bytes of a PNG file.
  std::vector<unsigned char> Png() const;

 private:
  int margin_;
  int side_;
  std::vector<std::uint8_t> pixels_;
};

struct RoadColours {
  Rgb pavement, road, laneMark;
  double laneMarkHalfWidth;
};

/// The ring's pavement, the road grid and its dashed lane marks.
void DrawRoadGrid(PlanCanvas& canvas, const RoadColours& colours);

}  // namespace towngen
