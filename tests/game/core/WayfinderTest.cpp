/*
 * Checks how the world marker leads the player from place to place, and how the arrow and the
 * distance text follow a route round obstacles. PointOn is the single step of the first part:
 * depending on the marker's state it raises the marker, notes a find, or gives way to a marker
 * someone else has moved. The second fixture adds a walkable yard, a player with a camera and a
 * distance text, then lets frames compute the way from player to marker.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Wayfinder.h"
#include "game/player/PlayerController.h"
#include "TestTempPath.h"

namespace game {
namespace {

using engine::Vec3;

class WayfinderTest : public ::testing::Test {
 protected:
  WayfinderTest() {
    engine::Log::SetStderr(false);
    prefsFile = TestTempPath("wayfinder_prefs");
    // A file left by an earlier run could hold a next place, so it is removed before loading.
    std::filesystem::remove(prefsFile);
    engine::Prefs::Load(prefsFile.string());
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->worldMarker = world.CreateObject("WorldMarker");
    gm->worldArrow = world.CreateObject("WorldArrow");
    // The marker starts lowered. Lowering it is also how Reach reports an arrival, so PointOn
    // tells the two apart by whether it was pointing.
    gm->ActivateMarker(false);
    guide = world.CreateObject("Wayfinder")->AddComponent<Wayfinder>();
    guide->places = {Vec3(10, 0, 0), Vec3(0, 12, 100)};
  }
  ~WayfinderTest() override {
    engine::Prefs::Reset();
    std::filesystem::remove(prefsFile);
  }

  Vec3 MarkerAt() const { return gm->worldMarker->transform().position(); }
  /// The player walks into the marker's "Finish" trigger.
  void Reach() { gm->ActivateMarker(false); }

  std::filesystem::path prefsFile;
  engine::World world;
  GameManager* gm = nullptr;
  Wayfinder* guide = nullptr;
};

// Noting a find and pointing at the next place take separate calls. After Reach, one PointOn moves
// nextPlace from 0 to 1 and stores it, and the following one raises the marker at the second
// place.
TEST_F(WayfinderTest, PointsAtEachPlaceInTurnAndRemembersTheNextAcrossRestarts) {
  guide->PointOn();
  EXPECT_TRUE(gm->ShowMarker);
  EXPECT_EQ(MarkerAt(), Vec3(10, 0, 0));
  guide->PointOn();  // not reached yet: nothing changes
  EXPECT_EQ(guide->nextPlace, 0);

  Reach();
  guide->PointOn();  // notes the find
  EXPECT_EQ(guide->nextPlace, 1);
  EXPECT_EQ(engine::Prefs::GetInt(Wayfinder::kNextPlaceKey), 1);
  guide->PointOn();  // and points on
  EXPECT_TRUE(gm->ShowMarker);
  EXPECT_EQ(MarkerAt(), Vec3(0, 12, 100));

  Reach();
  guide->PointOn();
  guide->PointOn();  // every place found: the marker stays down
  // With two places, 2 is one past the last index and means that none is left.
  EXPECT_EQ(guide->nextPlace, 2);
  EXPECT_FALSE(gm->ShowMarker);
}

// PointOn notices that the marker no longer stands at its place and stops pointing. The later
// Reach is then not taken for a find, and nextPlace stays 0.
TEST_F(WayfinderTest, AMarkerPlacedElsewhereIsLeftAloneAndNotCountedAsFound) {
  guide->PointOn();
  gm->worldMarker->transform().SetPosition({-50, 0, 20});  // the player's own destination
  guide->PointOn();
  EXPECT_FALSE(guide->IsPointing);
  Reach();
  guide->PointOn();  // points at the first place again, still unfound
  EXPECT_EQ(guide->nextPlace, 0);
  EXPECT_EQ(MarkerAt(), Vec3(10, 0, 0));
}

// A yard with a wall across the middle: the marker lies behind it.
class WayAroundTest : public WayfinderTest {
 protected:
  WayAroundTest() {
    auto& nav = engine::NavMeshSystem::Attach(world);
    // Without the cache and with one thread, each test bakes its own yard in the same way.
    nav.SetBakeOptions({.useCache = false, .threads = 1});
    // The floor's top lies at y = 0. The wall covers x -1 to 1 and z -8 to 8, so a way from x = -8
    // to x = 8 must pass one of its ends.
    Piece({0, -0.5f, 0}, {30, 1, 30}, true);
    Piece({0, 1, 0}, {2, 2, 16}, false);
    gm->player = world.CreateObject("Player")->AddComponent<PlayerController>();
    gm->player->transform().SetPosition({-8, 1, 0});
    engine::SceneObject* eyes = world.CreateObject("Eyes");
    eyes->tag = "MainCamera";
    eyes->transform().SetParent(&gm->player->transform(), false);
    eyes->AddComponent<engine::Camera>();
    gm->worldMarker->transform().SetPosition({8, 0, 0});
    guide->distanceTxt = world.CreateObject("Distance")->AddComponent<engine::Text>();
  }
  // Runs before the base class destroys the world, so the navigation system is detached while its
  // world still exists.
  ~WayAroundTest() override { engine::NavMeshSystem::Detach(world); }
  void Piece(Vec3 at, Vec3 size, bool walkable) {
    engine::SceneObject* o = world.CreateObject("piece");
    o->transform().SetPosition(at);
    auto* g = o->AddComponent<engine::NavGeometry>();
    g->size = size;
    g->walkable = walkable;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1 / 30.0f);
  }
};

TEST_F(WayAroundTest, TheArrowPointsRoundTheWallAlongTheWayAndTheHudReadsItsLength) {
  Frames(1);  // bakes the yard
  gm->ActivateMarker(true);
  Frames(2);
  // A straight way has two points, its start and its end; a third means at least one turn.
  ASSERT_GE(guide->way.size(), 3u);
  // Touching the wall's corners, the way would measure about 10.6 + 2 + 10.6 = 23.3.
  EXPECT_GT(guide->wayLength, 18);  // round the wall, not 16 through it
  const Vec3 aim = gm->worldArrow->transform().forward();
  const Vec3 turn = guide->NextTurn(gm->player->transform().position());
  // Both ends of the wall are equally near, so either sign of z is right.
  EXPECT_GT(std::abs(turn.z), 8);  // the first turn is at the wall's end
  EXPECT_NEAR(aim.y, 0, 1e-3f);     // level, so it reads as an arrow
  const Vec3 arrow = gm->worldArrow->transform().position();
  // Compared on the ground plane, as the arrow is held level; 0.99 allows about 8 degrees.
  EXPECT_GT(glm::dot(aim, glm::normalize(Vec3(turn.x - arrow.x, 0, turn.z - arrow.z))), 0.99f);
  EXPECT_EQ(guide->distanceTxt->text, "距离 " + std::to_string(std::lround(guide->wayLength)) + " 米");

  gm->ActivateMarker(false);
  Frames(1);
  EXPECT_TRUE(guide->way.empty());
  EXPECT_EQ(guide->distanceTxt->text, "");
}

TEST_F(WayAroundTest, PastTheWallTheArrowTurnsToTheMarker) {
  Frames(1);
  gm->ActivateMarker(true);
  gm->player->transform().SetPosition({5, 1, 0});
  // Asks for the way directly, so the result does not depend on when a frame would next look for
  // one.
  guide->FindWay();
  Frames(1);
  EXPECT_EQ(guide->way.size(), 2u);  // in the open: straight there
  // From x = 5 to the marker at x = 8.
  EXPECT_NEAR(guide->wayLength, 3, 0.5f);
  const Vec3 aim = gm->worldArrow->transform().forward();
  EXPECT_GT(glm::normalize(Vec3(aim.x, 0, aim.z)).x, 0.99f);
  EXPECT_LT(aim.y, -0.3f);  // close by, it tips down to the marker itself
}

}  // namespace
}  // namespace game
