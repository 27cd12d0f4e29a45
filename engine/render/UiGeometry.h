#pragma once
// The shapes UI images are cut into before drawing: the nine pieces of a
// sliced image, the fan of a radially filled one, and the rectangle a
// picture keeps its proportions in. Plain geometry in screen pixels.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

struct UiPiece {
  ScreenRect rect;
  UvRect uv;
};

/// A triangle of a fan, with texture coordinates at its corners.
struct UiTriangle {
  Vec2 corners[3];
  Vec2 uvs[3];
};

class UiGeometry {
 public:
  /// The nine pieces of a sliced picture: corners kept at `border` pixels
  /// (left, bottom, right, top, already on the screen's scale) and the
  /// edges and middle stretched. `borderUv` is the same border in texture
  /// coordinates. Borders wider than the rectangle shrink to fit.
  static std::vector<UiPiece> Sliced(const ScreenRect& rect, const UvRect& uv, Vec4 border,
                                     Vec4 borderUv);
  /// The shown part of a radially filled rectangle, `amount` 0 to 1 of a turn
  /// starting at `origin` (0 bottom, 1 right, 2 top, 3 left).
  static std::vector<UiTriangle> Radial(const ScreenRect& rect, const UvRect& uv, float amount,
                                        int origin, bool clockwise);
  /// The largest rectangle of the picture's proportions centred in `rect`.
  static ScreenRect FitAspect(const ScreenRect& rect, float pictureAspect);
};

}  // namespace engine
