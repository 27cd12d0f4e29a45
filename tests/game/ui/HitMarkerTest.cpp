// The HUD's hit marker: the arrow sits at the edge of the screen toward what
// hurt the player, as the view is turned, and it and the red flash fade.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/HitMarker.h"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class HitMarkerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 60.0f;

  HitMarkerTest() {
    engine::Log::SetStderr(false);
    engine::Camera::SetScreenSize(1280, 720);
    player = world.CreateObject("Player")->AddComponent<PlayerController>();
    eye = world.CreateObject("Eye");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    world.CreateObject("GameManager")->AddComponent<GameManager>()->player = player;
    hud = world.CreateObject("HitMarker")->AddComponent<HitMarker>();
    hud->marker = Picture("Arrow");
    hud->flash = Picture("Flash");
    world.Frame(kFrame);
  }

  engine::Image* Picture(const char* name) {
    engine::SceneObject* o = world.CreateObject(name);
    o->AddComponent<engine::RectTransform>();
    return o->AddComponent<engine::Image>();
  }

  Vec2 Arrow() const { return hud->marker->rectTransform().anchoredPosition(); }

  engine::World world;
  PlayerController* player = nullptr;
  engine::SceneObject* eye = nullptr;
  HitMarker* hud = nullptr;
};

TEST_F(HitMarkerTest, TheArrowPointsFromTheViewTowardTheAttacker) {
  struct Case {
    float viewYaw;
    Vec3 from;
    Vec2 arrow;
  };
  const float r = 300;
  const Case cases[] = {
      {0, {0, 1, 10}, {0, r}},     // ahead: the top edge
      {0, {10, 0, 0}, {r, 0}},     // to the right
      {0, {0, 3, -10}, {0, -r}},   // behind, whatever the height: the bottom
      {90, {0, 0, 10}, {-r, 0}},   // ahead of the body, but the view looks right: on the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewYaw << " " << c.from.x << "," << c.from.z);
    eye->transform().SetRotation(engine::math::Euler(0, c.viewYaw, 0));
    player->TakeHit(1, c.from);
    world.Frame(kFrame);
    EXPECT_NEAR(Arrow().x, c.arrow.x, 0.5f);
    EXPECT_NEAR(Arrow().y, c.arrow.y, 0.5f);
    EXPECT_GT(hud->flash->color.a, 0);
    EXPECT_GT(hud->marker->color.a, 0.9f);
  }
}

TEST_F(HitMarkerTest, TheFlashAndTheArrowFadeAndAHarmlessBlastShowsNothing) {
  player->TakeHit(5, Vec3(10, 0, 0));
  world.Frame(kFrame);
  for (int i = 0; i < static_cast<int>(hud->flashFor / kFrame) + 2; ++i) world.Frame(kFrame);
  EXPECT_EQ(hud->flash->color.a, 0);
  EXPECT_GT(hud->marker->color.a, 0);
  for (int i = 0; i < static_cast<int>(hud->markerFor / kFrame); ++i) world.Frame(kFrame);
  EXPECT_EQ(hud->marker->color.a, 0);

  player->TakeHit(0, Vec3(-10, 0, 0));  // a blast too far off to hurt
  world.Frame(kFrame);
  EXPECT_EQ(hud->flash->color.a, 0);
  EXPECT_EQ(player->health, 95);
}

}  // namespace
}  // namespace game::test
