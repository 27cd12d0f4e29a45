// The pieces sliced and filled UI images are cut into.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/UiGeometry.h"

namespace engine::test {
namespace {

// Half the cross product of two edges; taking its absolute value makes the result the same for
// either winding.
float Area(const UiTriangle& t) {
  const Vec2 a = t.corners[1] - t.corners[0], b = t.corners[2] - t.corners[0];
  return std::abs(a.x * b.y - a.y * b.x) / 2;
}

TEST(UiGeometryTest, SlicedImageKeepsItsCornersAndStretchesTheRest) {
  const ScreenRect rect{10, 20, 100, 50};
  // The borders run left, bottom, right, top, in pixels and then in texture coordinates. The nine
  // pieces come row by row from the bottom left, so 0, 4 and 8 are the bottom left, the middle and
  // the top right.
  const std::vector<UiPiece> pieces = UiGeometry::Sliced(rect, {}, {5, 6, 7, 8}, {0.1f, 0.1f, 0.2f, 0.2f});
  ASSERT_EQ(pieces.size(), 9u);
  const UiPiece& bottomLeft = pieces[0];
  EXPECT_FLOAT_EQ(bottomLeft.rect.width, 5);
  EXPECT_FLOAT_EQ(bottomLeft.rect.height, 6);
  EXPECT_FLOAT_EQ(bottomLeft.uv.u1, 0.1f);
  const UiPiece& topRight = pieces[8];
  EXPECT_FLOAT_EQ(topRight.rect.x + topRight.rect.width, 110);
  EXPECT_FLOAT_EQ(topRight.rect.height, 8);
  EXPECT_FLOAT_EQ(topRight.uv.u0, 0.8f);
  const UiPiece& middle = pieces[4];
  EXPECT_FLOAT_EQ(middle.rect.width, 100 - 5 - 7);

  // Borders wider than the rectangle shrink to fit, and empty pieces go.
  const std::vector<UiPiece> squeezed =
      UiGeometry::Sliced({0, 0, 10, 50}, {}, {10, 5, 10, 5}, {0.3f, 0.3f, 0.3f, 0.3f});
  // Side borders of 10 + 10 do not fit in a width of 10, so each is halved to 5. The middle column
  // is then 0 wide and its three pieces drop out, leaving 6 of 9.
  EXPECT_EQ(squeezed.size(), 6u);
  EXPECT_FLOAT_EQ(squeezed[0].rect.width, 5);
}

TEST(UiGeometryTest, RadialFillCoversItsShareOfTheRectangleFromItsOrigin) {
  const ScreenRect rect{0, 0, 40, 20};
  for (float amount : {0.0f, 0.25f, 0.5f, 1.0f}) {
    float area = 0;
    for (const UiTriangle& t : UiGeometry::Radial(rect, {}, amount, 0, true)) area += Area(t);
    // The full rectangle is 40 × 20 = 800, and the tolerance is 2% of it, or 16.
    EXPECT_NEAR(area, 800 * amount, 800 * 0.02f) << amount;
  }
  // Half a turn clockwise from the bottom is the left half; counter-clockwise the right.
  for (bool clockwise : {true, false}) {
    float x = 0, n = 0;
    for (const UiTriangle& t : UiGeometry::Radial(rect, {}, 0.5f, 0, clockwise))
      for (const Vec2& c : t.corners) x += c.x, n += 1;
    // Compares the mean x of the corners with the rectangle's middle at 20; it falls below for the
    // left half.
    EXPECT_EQ(x / n < 20, clockwise);
  }
  const std::vector<UiTriangle> fan = UiGeometry::Radial(rect, {0, 0, 1, 1}, 1, 2, true);
  // The first triangle's second corner is where the fill starts: on the top edge for origin 2,
  // with the texture's top at v = 1.
  EXPECT_NEAR(fan[0].corners[1].y, 20, 1e-4) << "from the top";
  EXPECT_NEAR(fan[0].uvs[1].y, 1, 1e-5);
}

TEST(UiGeometryTest, PreservedAspectIsCentredAndAsLargeAsFits) {
  // The aspect is width over height. At 1 the height of 100 limits the width to 100, leaving 50 on
  // each side; at 2 the width of 100 limits the height to 50, leaving 25 above and below.
  const ScreenRect wide = UiGeometry::FitAspect({0, 0, 200, 100}, 1);
  EXPECT_FLOAT_EQ(wide.x, 50);
  EXPECT_FLOAT_EQ(wide.width, 100);
  const ScreenRect tall = UiGeometry::FitAspect({0, 0, 100, 100}, 2);
  EXPECT_FLOAT_EQ(tall.y, 25);
  EXPECT_FLOAT_EQ(tall.height, 50);
}

}  // namespace
}  // namespace engine::test
