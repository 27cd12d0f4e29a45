/*
 * Checks how anchors, pivot, size and anchored position turn into corners on the screen, and how
 * points travel between the screen and a rectangle's own units. The tests lay out elements under a
 * canvas through the setters, then compare corners or converted points with numbers worked out by
 * hand. Screen canvases pass a null camera to the conversions, because their world units are
 * pixels here, while the world-space test passes a FlatCamera. Several tests write through the
 * plain transform and read through the layout, or the reverse, since both must describe the same
 * place.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiCamera.h"

namespace engine::test {
namespace {

// EXPECT rather than ASSERT, so a wrong x still lets y and the caller's later checks report.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 bottomLeft, topRight;  // on the 800 x 600 screen
};

class Layout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PlacesTheRectangleByAnchorsPivotAndSize) {
  const LayoutCase& c = GetParam();
  Canvas* canvas = MakeCanvas();
  SceneObject* o = world.CreateObject("element");
  o->transform().SetParent(&canvas->transform(), false);
  RectTransform& rt = RectTransform::Ensure(*o);
  rt.SetAnchorMin(c.anchorMin);
  rt.SetAnchorMax(c.anchorMax);
  rt.SetPivot(c.pivot);
  rt.SetSizeDelta(c.sizeDelta);
  rt.SetAnchoredPosition(c.anchoredPosition);
  // Corners run clockwise from the bottom-left: 0 bottom-left, 1 top-left, 2 top-right, 3
  // bottom-right. Two opposite ones fix an unrotated rectangle.
  auto corners = rt.GetWorldCorners();
  ExpectNear(Vec2(corners[0]), c.bottomLeft);
  ExpectNear(Vec2(corners[2]), c.topRight);
  // rect() is in local units, which match the corner distance here because canvas and element are
  // both at scale 1.
  ExpectNear(rt.rect().size(), c.topRight - c.bottomLeft);
}

// An axis is as long as the anchors' span of the parent plus sizeDelta, and the pivot lies
// anchoredPosition away from the anchors. StretchedWithMargins is 800 - 20 = 780 wide and 600 - 40
// = 560 high, centred, so it covers 10..790 by 20..580. BottomStrip is 0 + 30 high with its pivot
// on the bottom edge, lifted by 5, so y runs 5..35.
INSTANTIATE_TEST_SUITE_P(
    Ui, Layout,
    ::testing::Values(
        LayoutCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {350, 275}, {450, 325}},
        LayoutCase{"StretchedWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {10, 20}, {790, 580}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {690, 550}, {790, 590}},
        LayoutCase{"BottomStrip", {0, 0}, {1, 0}, {.5f, 0}, {0, 5}, {0, 30}, {0, 5}, {800, 35}}),
    [](const auto& param) { return std::string(param.param.name); });

// The map: a picture panned by its anchored position and zoomed by its scale.
class MapLayout : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    map = &RectTransform::Ensure(*world.CreateObject("map"));
    map->transform().SetParent(&canvas->transform(), false);
    map->SetSizeDelta({1000, 800});
    map->SetAnchoredPosition({100, -50});  // its pivot at (500, 250) on the screen
    map->transform().SetLocalScale(Vec3(2));
    marker = &RectTransform::Ensure(*world.CreateObject("marker"));
    marker->transform().SetParent(&map->transform(), false);
    marker->SetSizeDelta({20, 20});
  }
  RectTransform* map = nullptr;
  RectTransform* marker = nullptr;
};

// The offset from the map's pivot is divided by its scale: (600, 350) - (500, 250) = (100, 100),
// halved to (50, 50).
TEST_F(MapLayout, ScreenPointsConvertIntoAScaledOffsetParentAndBack) {
  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*map, {600, 350}, nullptr, local));
  ExpectNear(local, {50, 50});
  ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*map, {50, 50}, nullptr), {600, 350});
  // At scale 2 the map reaches 500 + 2 * 500 = 1500 to the right and 250 + 2 * 400 = 1050 upwards,
  // so these two points lie just inside and just outside its edge.
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*map, {1499, 1049}, nullptr));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*map, {1501, 250}, nullptr));
}

TEST_F(MapLayout, AMarkerPutAtAScreenPointReadsBackItsAnchoredPosition) {
  marker->transform().SetPosition({600, 350, 0});
  ExpectNear(marker->anchoredPosition(), {50, 50});
  // Panning the map carries the marker along at the same anchored position.
  map->SetAnchoredPosition({0, 0});
  ExpectNear(marker->anchoredPosition(), {50, 50});
  // The map's pivot is now at the screen's centre, so the marker lands at (400, 300) + 2 * (50,
  // 50).
  ExpectNear(Vec2(marker->transform().position()), {500, 400});
}

TEST_F(MapLayout, ConversionsFollowARotatedParent) {
  map->transform().SetLocalEulerAngles({0, 0, 90});  // local x now points up the screen
  Vec2 local;
  // The point is 100 pixels above the pivot; a quarter turn makes that local x, and the scale
  // halves it to 50.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*map, {500, 350}, nullptr, local));
  ExpectNear(local, {50, 0});
  ExpectNear(RectTransformUtility::LocalPointToScreenPoint(*map, local, nullptr), {500, 350});
}

TEST_F(MapLayout, CornerAnchorsMeasureFromTheParentsCorner) {
  marker->SetAnchorMin({0, 1});
  marker->SetAnchorMax({0, 1});
  marker->SetPivot({0, 1});
  marker->SetAnchoredPosition({10, -10});
  auto corners = marker->GetWorldCorners();
  // The map's top-left is (-500, 400) in its own units, twice that on the screen.
  ExpectNear(Vec2(corners[1]), {500 + 2 * -490.0f, 250 + 2 * 390.0f});
  // The pivot is the marker's own top-left at (-490, 390) in map units, so the opposite corner is
  // its size of 20 further right and down, at (-470, 370).
  ExpectNear(Vec2(corners[3]), {500 + 2 * -470.0f, 250 + 2 * 370.0f});
}

// The child is anchored to the panel's lower-left corner, which starts at (400 - 100, 300 - 50) =
// (300, 250). Widening the panel to 400 moves that corner to x 200 and takes the child from 310 to
// 210.
TEST_F(UiTest, AnchoredPositionStaysWhenTheParentResizesAndFollowsDirectMoves) {
  Canvas* canvas = MakeCanvas();
  SceneObject* panel = MakeElement("panel", canvas->object(), {400, 300}, {200, 100});
  SceneObject* child = MakeElement("child", *panel, {10, 20}, {5, 5});
  RectTransform& rt = RectTransform::Ensure(*child);
  ExpectNear(Vec2(child->transform().position()), {310, 270});
  RectTransform::Ensure(*panel).SetSizeDelta({400, 100});  // grows both ways from its centre
  ExpectNear(Vec2(child->transform().position()), {210, 270});
  ExpectNear(rt.anchoredPosition(), {10, 20});

  child->transform().SetPosition({250, 280, 0});
  // A world position written directly is measured again from the anchor: (250, 280) - (200, 250) =
  // (50, 30).
  ExpectNear(rt.anchoredPosition(), {50, 30});
  rt.SetAnchorMin({1, 1});  // anchors move, the anchored position stays
  rt.SetAnchorMax({1, 1});
  // The anchor is now the panel's upper-right corner at (600, 350), and adding the kept (50, 30)
  // moves the child itself.
  ExpectNear(Vec2(child->transform().position()), {650, 380});
}

// Offsets are the distances of the lower-left and upper-right corners from their anchors, so with
// full stretch the upper-right one is negative to stay inside: 800 - 30 = 770 and 600 - 40 = 560.
TEST_F(UiTest, OffsetsAndSizeWithAnchorsEditTheSameLayout) {
  Canvas* canvas = MakeCanvas();
  RectTransform& rt = RectTransform::Ensure(*world.CreateObject("bar"));
  rt.transform().SetParent(&canvas->transform(), false);
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  auto corners = rt.GetWorldCorners();
  ExpectNear(Vec2(corners[0]), {10, 20});
  ExpectNear(Vec2(corners[2]), {770, 560});
  ExpectNear(rt.offsetMin(), {10, 20});
  // The anchors still span 800, so a width of 100 has to come out of a negative size delta, -700,
  // and not from moving the anchors.
  rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
  EXPECT_FLOAT_EQ(rt.rect().width, 100);
}

struct ScalerCase {
  const char* name;
  CanvasScaleMode mode;
  float match;
  float expectedScale;
};

class Scaler : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(Scaler, ScreenCanvasScalesFromItsReferenceAndCoversTheScreen) {
  const ScalerCase& c = GetParam();
  Screen::SetSize(1600, 900);
  Canvas* canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
  canvas->scaleMode = c.mode;
  canvas->scaleFactor = 1.25f;
  canvas->referenceResolution = {800, 600};
  canvas->matchWidthOrHeight = c.match;
  SceneObject* corner = world.CreateObject("corner");
  corner->transform().SetParent(&canvas->transform(), false);
  RectTransform& rt = RectTransform::Ensure(*corner);
  rt.SetAnchorMin({1, 1});
  rt.SetAnchorMax({1, 1});
  rt.SetPivot({1, 1});
  rt.SetSizeDelta({100, 50});
  // The canvas is made without FitToScreen, so a frame has to run before its scale and size are
  // read.
  Frame();
  EXPECT_NEAR(canvas->ScreenScale(), c.expectedScale, 1e-4f);
  // The canvas's own size is the screen divided by the scale, for example 800 x 450 units at scale
  // 2.
  ExpectNear(canvas->rectTransform().rect().size() * c.expectedScale, {1600, 900}, 1e-2f);
  auto corners = rt.GetWorldCorners();
  ExpectNear(Vec2(corners[2]), {1600, 900}, 1e-2f);
  ExpectNear(Vec2(corners[0]), Vec2(1600, 900) - Vec2(100, 50) * c.expectedScale, 1e-2f);
}

// The width ratio is 1600 / 800 = 2 and the height ratio 900 / 600 = 1.5. Blend expects their
// geometric mean, sqrt(2 * 1.5) = 1.7320508, where a plain average would give 1.75. Constant
// ignores the reference and takes scaleFactor.
INSTANTIATE_TEST_SUITE_P(Ui, Scaler,
                         ::testing::Values(ScalerCase{"Constant", CanvasScaleMode::ConstantPixelSize, 0, 1.25f},
                                           ScalerCase{"MatchWidth", CanvasScaleMode::ScaleWithScreenSize, 0, 2},
                                           ScalerCase{"MatchHeight", CanvasScaleMode::ScaleWithScreenSize, 1, 1.5f},
                                           ScalerCase{"Blend", CanvasScaleMode::ScaleWithScreenSize, 0.5f,
                                                      1.7320508f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(UiTest, WorldSpaceCanvasConvertsThroughItsCamera) {
  Canvas* canvas = world.CreateObject("Sign")->AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  RectTransform& rt = canvas->rectTransform();
  rt.SetSizeDelta({200, 100});
  canvas->transform().SetPosition({1, 0, 10});
  canvas->transform().SetLocalScale(Vec3(0.01f));
  FlatCamera camera;
  Vec2 local;
  // The ray starts at ((500, 325) - (400, 300)) / 100 = (1, 0.25) and runs along z to the sign's
  // plane. That is 0.25 above the sign's centre, or 25 units at scale 0.01.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {500, 325}, &camera, local));
  ExpectNear(local, {0, 25});
  ExpectNear(RectTransformUtility::LocalPointToScreenPoint(rt, {-100, -50}, &camera), {400, 250});
  // Turned away edge-on, the sign has no point under the pointer.
  canvas->transform().SetEulerAngles({0, 90, 0});
  // The camera's rays run along z, which now lies within the sign's plane, so the ray is parallel
  // to it and the conversion has to report failure.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {500, 325}, &camera, local));
}

}  // namespace
}  // namespace engine::test
