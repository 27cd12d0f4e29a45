/*
 * Computes shapes for UI images from its arguments alone, with no GL calls and no stored state.
 * Sliced shrinks the borders with Fit, then reads its pieces from four cut lines per axis. Radial
 * collects angles in the order of the fill and joins neighbours to the centre, using Edge for the
 * outline and UvAt for the texture coordinates. FitAspect shortens one side and centres the
 * result.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kFanSteps = 64;  // triangles in a full turn

// Where a ray from the rectangle's centre at `angle` leaves it.
Vec2 Edge(const ScreenRect& rect, float angle) {
  const Vec2 half(rect.width * 0.5f, rect.height * 0.5f);
  const Vec2 dir(std::cos(angle), std::sin(angle));
  const float sx = half.x > 0 ? std::abs(dir.x) / half.x : 0.0f;
  const float sy = half.y > 0 ? std::abs(dir.y) / half.y : 0.0f;
  // The larger ratio belongs to the side the ray hits first. With half sizes 50 and 25 at 45
  // degrees, the height decides and the offset is (25, 25), on the top side.
  const float scale = std::max(sx, sy);
  return Vec2(rect.x, rect.y) + half + (scale > 0 ? dir / scale : Vec2(0));
}

// Maps a point linearly from the rectangle to the texture part; a side of zero length gives u0 or
// v0 instead of dividing by zero.
Vec2 UvAt(const ScreenRect& rect, const UvRect& uv, Vec2 p) {
  const float tx = rect.width > 0 ? (p.x - rect.x) / rect.width : 0.0f;
  const float ty = rect.height > 0 ? (p.y - rect.y) / rect.height : 0.0f;
  return {uv.u0 + (uv.u1 - uv.u0) * tx, uv.v0 + (uv.v1 - uv.v0) * ty};
}

// Shrinks two borders that do not fit into `length` by the same factor.
void Fit(float& a, float& b, float length) {
  // Borders of 30 and 10 in a length of 20 become 15 and 5, so the cut lines meet but do not
  // cross. The second test avoids dividing by zero when the length is negative.
  if (a + b > length && a + b > 0) {
    const float f = length / (a + b);
    a *= f;
    b *= f;
  }
}

}  // namespace

std::vector<UiPiece> UiGeometry::Sliced(const ScreenRect& rect, const UvRect& uv, Vec4 border,
                                        Vec4 borderUv) {
  float left = border.x, bottom = border.y, right = border.z, top = border.w;
  Fit(left, right, rect.width);
  Fit(bottom, top, rect.height);
  // A rectangle at 10, 100 wide, with borders of 20 and 30 is cut at 10, 30, 80 and 110.
  const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  // The texture borders are not shrunk along with the screen ones, so a squeezed corner still
  // shows its whole part of the picture.
  const float us[4] = {uv.u0, uv.u0 + borderUv.x, uv.u1 - borderUv.z, uv.u1};
  const float vs[4] = {uv.v0, uv.v0 + borderUv.y, uv.v1 - borderUv.w, uv.v1};
  std::vector<UiPiece> pieces;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const ScreenRect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // Absent borders or a used-up middle leave empty cells, so fewer than nine pieces may come
      // back.
      if (piece.width <= 0 || piece.height <= 0) continue;
      pieces.push_back({piece, {us[col], vs[row], us[col + 1], vs[row + 1]}});
    }
  }
  return pieces;
}

std::vector<UiTriangle> UiGeometry::Radial(const ScreenRect& rect, const UvRect& uv, float amount,
                                           int origin, bool clockwise) {
  std::vector<UiTriangle> fan;
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return fan;
  // Bottom, right, top, left: a quarter turn apart, counting up from straight down.
  const float start = -0.5f * math::kPi + 0.5f * math::kPi * static_cast<float>(((origin % 4) + 4) % 4);
  // Angles grow counter-clockwise as y points up, so clockwise turns are negative. A quarter
  // clockwise from origin 1 runs from 0 to -90 degrees. It cannot be zero here, which the
  // divisions by `turn` below rely on.
  const float turn = (clockwise ? -1.0f : 1.0f) * 2 * math::kPi * amount;
  // Even steps, plus the rectangle's corners so that none is cut off.
  std::vector<float> angles;
  const int steps = std::max(1, static_cast<int>(std::ceil(kFanSteps * amount)));
  for (int i = 0; i <= steps; ++i)
    angles.push_back(start + turn * static_cast<float>(i) / static_cast<float>(steps));
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      const float corner = std::atan2(sy * rect.height, sx * rect.width);
      for (float wrap : {-2.0f, 0.0f, 2.0f}) {
        const float a = corner + wrap * 2 * math::kPi, along = (a - start) / turn;
        if (along > 0 && along < 1) angles.push_back(a);
      }
    }
  }
  // Sorting by the share of the turn, not by the angle itself, gives fill order for clockwise fans
  // too.
  std::sort(angles.begin(), angles.end(),
            [&](float a, float b) { return (a - start) / turn < (b - start) / turn; });
  const Vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
  for (size_t i = 1; i < angles.size(); ++i) {
    UiTriangle t{{centre, Edge(rect, angles[i - 1]), Edge(rect, angles[i])}, {}};
    for (int k = 0; k < 3; ++k) t.uvs[k] = UvAt(rect, uv, t.corners[k]);
    fan.push_back(t);
  }
  return fan;
}

ScreenRect UiGeometry::FitAspect(const ScreenRect& rect, float pictureAspect) {
  if (pictureAspect <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  ScreenRect out = rect;
  // A wider rectangle keeps its height: 200 by 100 with aspect 1 becomes 100 wide, moved right by
  // 50. Otherwise the width stays, and 100 by 200 with aspect 2 becomes 50 high, moved up by 75.
  if (rect.width / rect.height > pictureAspect) {
    out.width = rect.height * pictureAspect;
    out.x += (rect.width - out.width) * 0.5f;
  } else {
    out.height = rect.width / pictureAspect;
    out.y += (rect.height - out.height) * 0.5f;
  }
  return out;
}

}  // namespace engine
