// The HUD's map as content lays it out: opening, locating, the marker a tap
// places and removes, and the mini-map.
#include <gtest/gtest.h>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "game/activities/PlaceMarker.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Vec2;

class MapTest : public ::testing::Test {
 protected:
  MapTest() {
    engine::Log::SetStderr(false);
    engine::Input::Reset();
    engine::Screen::SetSize(1280, 720);
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->player = world.CreateObject("Player")->AddComponent<PlayerController>();
    gm->worldMarker = world.CreateObject("WorldMarker");
    gm->worldMarker->SetActive(false);
    auto hudTemplate = engine::Template::Load("templates/hud/hud.json");
    root = hudTemplate ? hudTemplate->Instantiate() : nullptr;
    hud = root ? root->GetComponent<UIManager>() : nullptr;
  }
  // Opening the map stops the engine's time, which is shared by the whole process, so it is set
  // running again for the next test.
  ~MapTest() override { engine::Time::SetTimeScale(1); }

  void Frame() {
    world.Frame(1 / 60.0f);
    // Refitting the canvas after the frame keeps the layout matched to the 1280 x 720 screen,
    // which the screen points from ScreenOf depend on.
    root->GetComponent<engine::Canvas>()->FitToScreen();
  }
  engine::RectTransform& Rect(const UIManager::ObjectRef& o) { return *o->GetComponent<engine::RectTransform>(); }
  /// The screen point of a point of the map picture's own layout space.
  Vec2 ScreenOf(Vec2 local) {
    return engine::RectTransformUtility::LocalPointToScreenPoint(Rect(hud->mapImage), local, nullptr);
  }

  /// The world point shown in the middle of the screen is (x, z).
  void ExpectCentredOn(float x, float z) {
    const Vec2 c = UIManager::MapCentreFor(Rect(hud->mapImage).anchoredPosition(), hud->mapImage->transform().localScale().x);
    EXPECT_NEAR(c.x, x, 1e-3f);
    EXPECT_NEAR(c.y, z, 1e-3f);
  }

  engine::World world;
  GameManager* gm = nullptr;
  SceneObject* root = nullptr;
  UIManager* hud = nullptr;
};

TEST_F(MapTest, OpeningCentresThePlayerAtZoomEightFirstWithTimeStopped) {
  ASSERT_TRUE(hud && hud->mapImage && hud->mapPlayerPos && hud->mapZSlider);
  Frame();
  const struct {
    engine::Vec3 player;
    Vec2 picture;
  } cases[] = {{{0, 0, 0}, {2425, -1500}}, {{100, 0, 200}, {2082.6f, -2184.8f}}, {{-50, 3, 10}, {2596.2f, -1534.24f}}};
  for (const auto& c : cases) {
    gm->player->transform().SetPosition(c.player);
    hud->OpenMap(true);
    EXPECT_TRUE(hud->Map->activeSelf());
    EXPECT_NEAR(Rect(hud->mapImage).anchoredPosition().x, c.picture.x, 1e-2f);
    EXPECT_NEAR(Rect(hud->mapImage).anchoredPosition().y, c.picture.y, 1e-2f);
    EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().x, 8);
    // The player's icon lands in the middle of the screen.
    const Vec2 icon = ScreenOf(Rect(hud->mapPlayerPos).anchoredPosition());
    EXPECT_NEAR(icon.x, 640, 0.5f);
    EXPECT_NEAR(icon.y, 360, 0.5f);
    EXPECT_NEAR(Rect(hud->mapPlayerPos).anchoredPosition().x, 0.428f * c.player.x, 1e-4f);
    EXPECT_NEAR(Rect(hud->mapPlayerPos).anchoredPosition().y, 0.428f * c.player.z, 1e-4f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    hud->OpenMap(false);
    EXPECT_FALSE(hud->Map->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
}

TEST_F(MapTest, TheZoomIsKeptBetweenOpeningsAndTheWidestShowsTheWholeTownInTheMiddle) {
  ASSERT_TRUE(hud);
  Frame();  // the slider's listener is attached before the first frame
  gm->player->transform().SetPosition({40, 0, -130});
  hud->OpenMap(true);
  hud->mapZSlider->SetValue(14);
  EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().x, 14);
  ExpectCentredOn(40, -130);  // zooming keeps the middle of the view
  hud->OpenMap(false);
  hud->OpenMap(true);
  EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().x, 14);
  ExpectCentredOn(40, -130);

  hud->mapZSlider->SetValue(hud->mapZSlider->minValue);
  ExpectCentredOn(0, 0);
  // The town's 300 m square lies inside the screen at 16:9, 4:3 and 19.5:9.
  const float side = 300 * UIManager::kMapUnitsPerMetre * hud->mapImage->transform().localScale().x;
  EXPECT_LE(side, 720 - 2 * 60.0f);
  hud->mapZSlider->SetValue(20);  // closer again: back on the player
  ExpectCentredOn(40, -130);

  Rect(hud->mapImage).SetAnchoredPosition({0, 0});  // panned away
  hud->LocatePlayerOnMap();
  EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().x, 20);
  ExpectCentredOn(40, -130);
  hud->mapZSlider->SetValue(hud->mapZSlider->minValue);
  hud->LocatePlayerOnMap();  // from the widest it zooms in to find the player
  EXPECT_FLOAT_EQ(hud->mapImage->transform().localScale().x, UIManager::kMapOpenZoom);
  ExpectCentredOn(40, -130);
  EXPECT_EQ(engine::Time::timeScale(), 0);  // locating leaves time as the open map set it
}

TEST_F(MapTest, PinsStandOnTheirPlacesAtOneSizeAndHideWhatIsNotThere) {
  ASSERT_TRUE(hud);
  Frame();
  hud->OpenMap(true);
  engine::Transform& picture = hud->mapImage->transform();
  engine::Transform* gun = picture.Find("GunShop");
  engine::Transform* car = picture.Find("YourCar");
  engine::Transform* goal = picture.Find("Goal");
  ASSERT_TRUE(gun && car && goal);
  for (float zoom : {hud->mapZSlider->minValue, 8.0f, 20.0f}) {
    hud->mapZSlider->SetValue(zoom);
    Frame();
    const Vec2 at = gun->object().GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(at.y, -139 * 0.428f, 1e-3f);
    EXPECT_NEAR(gun->localScale().x * zoom, 1, 1e-4f) << zoom;  // the same size on screen
  }
  EXPECT_TRUE(gun->Find("Icon")->object().activeSelf());
  EXPECT_FALSE(car->Find("Icon")->object().activeSelf());   // no car driven yet
  EXPECT_FALSE(goal->Find("Icon")->object().activeSelf());  // nothing guided to
}

TEST_F(MapTest, ATapPlacesTheMarkerAtTheMatchingWorldPointADragDoesNotAndRemovingHidesIt) {
  ASSERT_TRUE(hud && hud->marker);
  Frame();
  hud->OpenMap(true);
  Frame();
  auto* surface = hud->Map->GetComponent<PlaceMarker>();
  ASSERT_NE(surface, nullptr);

  engine::PointerEvent drag;
  drag.position = ScreenOf({0, 0});
  // The movement of 30 between press and release is what makes this a drag and not a tap.
  drag.delta = {30, 0};
  surface->OnPointerDown(drag);
  surface->OnDrag(drag);
  surface->OnPointerUp(drag);
  EXPECT_FALSE(gm->ShowMarker);  // panning places nothing

  engine::PointerEvent tap;
  // The point is picked in the picture's space at 0.428 per world unit, so 42.8 stands for x = 100
  // and -85.6 for z = -200. Going through ScreenOf makes the tap hit it at the current zoom and
  // pan.
  tap.position = ScreenOf({42.8f, -85.6f});
  surface->OnPointerDown(tap);
  surface->OnPointerUp(tap);  // a mouse click: no touch to read the point from
  EXPECT_TRUE(gm->ShowMarker);
  EXPECT_TRUE(hud->marker->activeSelf());
  EXPECT_TRUE(gm->worldMarker->activeSelf());
  const engine::Vec3 placed = gm->worldMarker->transform().position();
  // The tolerance allows for float error on the way to the screen and back.
  EXPECT_NEAR(placed.x, 100, 0.05f);
  EXPECT_NEAR(placed.z, -200, 0.05f);
  EXPECT_EQ(placed.y, 0);

  hud->RemoveMarker();
  EXPECT_FALSE(gm->ShowMarker);
  EXPECT_FALSE(hud->marker->activeSelf());
  EXPECT_FALSE(gm->worldMarker->activeSelf());
}

TEST_F(MapTest, TheMiniMapFollowsThePlayerAndTurnsWithItsHeading) {
  ASSERT_TRUE(hud && hud->miniMap && hud->miniMapRotAnchor);
  gm->player->transform().SetPosition({10, 0, -20});
  gm->player->transform().SetEulerAngles({0, 90, 0});
  hud->UpdateMiniMap();
  // The mini-map uses 1.285 per world unit and also moves against the player: 10 gives -12.85 and
  // -20 gives 25.7.
  EXPECT_NEAR(Rect(hud->miniMap).anchoredPosition().x, -12.85f, 1e-4f);
  EXPECT_NEAR(Rect(hud->miniMap).anchoredPosition().y, 25.7f, 1e-4f);
  EXPECT_NEAR(hud->miniMapRotAnchor->transform().localEulerAngles().z, 90, 1e-3f);
}

}  // namespace
}  // namespace game::test
