/*
 * Drives a Wayfinder by calling PointOn by hand and watches the marker that GameManager owns. One
 * call does one step: it raises the marker at the next place, notes that a raised marker has been
 * reached, or does nothing. Reaching a place is imitated by lowering the marker, so the order of
 * Reach and PointOn decides what counts as found.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/Wayfinder.h"
#include "TestTempPath.h"

namespace game {
namespace {

using engine::Vec3;

class WayfinderTest : public ::testing::Test {
 protected:
  WayfinderTest() {
    engine::Log::SetStderr(false);
    prefsFile = TestTempPath("wayfinder_prefs");
    // A file left by an earlier run could hold a next place and make the guide start further on.
    std::filesystem::remove(prefsFile);
    engine::Prefs::Load(prefsFile.string());
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->worldMarker = world.CreateObject("WorldMarker");
    gm->worldArrow = world.CreateObject("WorldArrow");
    // A lowered marker while the guide is pointing means "reached", so the marker starts down
    // before the guide exists.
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
  // The first call notes the second place and moves nextPlace to 2, the size of the list; the
  // second call then finds no place left to show.
  guide->PointOn();
  guide->PointOn();  // every place found: the marker stays down
  EXPECT_EQ(guide->nextPlace, 2);
  EXPECT_FALSE(gm->ShowMarker);
}

TEST_F(WayfinderTest, AMarkerPlacedElsewhereIsLeftAloneAndNotCountedAsFound) {
  guide->PointOn();
  // The marker is still up but no longer at the guide's place, which is how the next PointOn can
  // tell that it was taken over.
  gm->worldMarker->transform().SetPosition({-50, 0, 20});  // the player's own destination
  guide->PointOn();
  EXPECT_FALSE(guide->IsPointing);
  // The guide had let go of the marker, so lowering it now does not advance nextPlace.
  Reach();
  guide->PointOn();  // points at the first place again, still unfound
  EXPECT_EQ(guide->nextPlace, 0);
  EXPECT_EQ(MarkerAt(), Vec3(10, 0, 0));
}

}  // namespace
}  // namespace game
