/*
 * Paints the town's ground into a square RGB byte buffer and encodes it as a PNG. World
 * coordinates in metres pass through PixelX and PixelY, and fills and discs all end in FillPixels,
 * which clips to the picture and blends. Later paint covers earlier paint, so drawing goes from
 * the bottom layer up.
 */
#include "apps/towngen/PlanCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace towngen {
namespace {

using namespace layout;

// Needs alpha within 0 to 1, or the result can leave the byte range; the subtraction is done in
// int, so it may go negative.
std::uint8_t Mix(std::uint8_t from, std::uint8_t to, double alpha) {
  return static_cast<std::uint8_t>(std::lround(from + (to - from) * alpha));
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  auto* bytes = static_cast<unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Rgb Hex(const std::string& text) {
  unsigned r = 128, g = 128, b = 128;
  if (text.size() == 7 && text[0] == '#') std::sscanf(text.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
}

Rgb Scaled(Rgb c, double f) {
  const auto s = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// side_ must stay declared before pixels_, whose size uses it. With margin 10 the side is 300 * 3
// + 20 = 920 pixels, all black at first.
PlanCanvas::PlanCanvas(int margin)
    : margin_(margin),
      side_(static_cast<int>(2 * kGroundHalf) * kPixelsPerMetre + 2 * margin),
      pixels_(static_cast<size_t>(side_) * side_ * 3) {}

int PlanCanvas::PixelX(double x) const {
  return margin_ + static_cast<int>(std::lround((x + kGroundHalf) * kPixelsPerMetre));
}

// Rows count downwards, so z is subtracted: without a margin, z 150 gives row 0 and z -150 gives
// 900, one past the last row.
int PlanCanvas::PixelY(double z) const {
  return margin_ + static_cast<int>(std::lround((kGroundHalf - z) * kPixelsPerMetre));
}

void PlanCanvas::FillPixels(int x0, int y0, int x1, int y1, Rgb c, double alpha) {
  x0 = std::clamp(x0, 0, side_), x1 = std::clamp(x1, 0, side_);
  y0 = std::clamp(y0, 0, side_), y1 = std::clamp(y1, 0, side_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * side_ + x) * 3];
      p[0] = Mix(p[0], c.r, alpha), p[1] = Mix(p[1], c.g, alpha), p[2] = Mix(p[2], c.b, alpha);
    }
}

void PlanCanvas::FillWorld(double x0, double z0, double x1, double z1, Rgb c, double alpha) {
  FillPixels(PixelX(std::min(x0, x1)), PixelY(std::max(z0, z1)), PixelX(std::max(x0, x1)), PixelY(std::min(z0, z1)), c,
             alpha);
}

void PlanCanvas::Disc(double x, double z, double radiusMetres, Rgb c) {
  int cx = PixelX(x), cy = PixelY(z);
  // At least one pixel, so that a tiny radius still shows as a five-pixel cross.
  int r = std::max(1, static_cast<int>(radiusMetres * kPixelsPerMetre));
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= r * r) FillPixels(cx + dx, cy + dy, cx + dx + 1, cy + dy + 1, c);
}

std::vector<unsigned char> PlanCanvas::Png() const {
  std::vector<unsigned char> png;
  stbi_write_png_to_func(AppendBytes, &png, side_, side_, 3, pixels_.data(), side_ * 3);
  return png;
}

void DrawRoadGrid(PlanCanvas& canvas, const RoadColours& colours) {
  canvas.FillWorld(-kRingOuter, -kRingOuter, kRingOuter, kRingOuter, colours.pavement);
  const double from = kLines[0] - kRoadHalf, to = kLines[kLineCount - 1] + kRoadHalf;
  for (double line : kLines) {
    canvas.FillWorld(line - kRoadHalf, from, line + kRoadHalf, to, colours.road);
    canvas.FillWorld(from, line - kRoadHalf, to, line + kRoadHalf, colours.road);
  }
  const double w = colours.laneMarkHalfWidth;
  // Marks wait for a second pass, since a crossing road painted later would cover them. Each dash
  // is 4 m long with a 4 m gap after it.
  for (double line : kLines)
    for (double t = from; t < to; t += 8) {
      canvas.FillWorld(line - w, t, line + w, t + 4, colours.laneMark);
      canvas.FillWorld(t, line - w, t + 4, line + w, colours.laneMark);
    }
}

}  // namespace towngen
