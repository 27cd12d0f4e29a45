/*
 * Checks that a district is loaded and unloaded by its distance from the player, or from the main
 * camera when there is no player, and that FirstLoad markers take the loading screen away. The
 * streaming tests move a point or the camera and let about a second pass, since the streamer looks
 * only at intervals. The marker tests need no scenes: they raise the loader's flag by hand and add
 * markers to the world, with the count kept in the GameManager.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/VisibilitySystem.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/scenes/FirstLoad.h"
#include "game/scenes/MySceneManager.h"

namespace game::test {
namespace {

using engine::SceneManager;
using engine::SceneObject;
using engine::Vec3;

class StreamingTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    WriteScenes("[]", {"North"});
    // WriteScenes only lists a district in build.json, so its file has to be written here.
    Write("scenes/North.json", R"({"objects": [{"name": "North", "components": [{"type": "FirstLoad"}]}]})");
    ASSERT_TRUE(SceneManager::LoadNow("Town"));
    point = world.CreateObject("NorthPoint");
  }

  // The three lists go together by index: name, radius and centre of one district. The radius is
  // cut to a whole number, so 9.9 would become 9.
  MySceneManager* MakeStreamer(float radius) {
    auto* streamer = world.CreateObject("Streamer")->AddComponent<MySceneManager>();
    streamer->sceneNames = {"North"};
    streamer->distance = {static_cast<int>(radius)};
    streamer->scenePositions = {point};
    return streamer;
  }

  SceneObject* point = nullptr;
};

TEST_F(StreamingTest, DistrictLoadsOnlyStrictlyInsideItsRadiusFromThePlayer) {
  auto* manager = world.CreateObject("World")->AddComponent<GameManager>();
  SceneObject* player = world.CreateObject("Player");
  manager->player = player->AddComponent<PlayerController>();
  // The player stands away from the origin, so a distance measured from anywhere else would give
  // wrong answers.
  player->transform().SetPosition(Vec3(100, 0, 100));
  point->transform().SetPosition(Vec3(100, 0, 105));
  MakeStreamer(10);

  Run(0.9f);  // the first pass comes a second after the first frame
  EXPECT_FALSE(SceneManager::IsLoaded("North"));
  Run(0.2f);
  EXPECT_TRUE(SceneManager::IsLoaded("North"));

  struct Case {
    float away;
    bool loaded;
  };
  // Each case turns the state left by the one before, starting from loaded, so none passes by mere
  // standing still. At exactly 10 the district goes; 9.9 brings it back.
  for (Case c : {Case{10, false}, Case{9.9f, true}, Case{10.5f, false}, Case{0, true}}) {
    point->transform().SetPosition(Vec3(100, 0, 100 + c.away));
    Run(1);
    EXPECT_EQ(SceneManager::IsLoaded("North"), c.loaded) << "at " << c.away;
  }
}

TEST_F(StreamingTest, TheMainCameraStandsInForAMissingPlayer) {
  engine::VisibilitySystem::Attach(world);
  SceneObject* camera = world.CreateObject("Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>();
  // The camera is straight above the point, so only height separates them: 30 is within the radius
  // of 40, and the later 45 is outside it.
  camera->transform().SetPosition(Vec3(0, 30, 0));
  point->transform().SetPosition(Vec3(0, 0, 0));
  auto* manager = world.CreateObject("World")->AddComponent<GameManager>();  // no player in this town
  ASSERT_FALSE(manager->player);
  MakeStreamer(40);
  Run(1.1f);
  EXPECT_TRUE(SceneManager::IsLoaded("North"));
  camera->transform().SetPosition(Vec3(0, 45, 0));
  Run(1);
  EXPECT_FALSE(SceneManager::IsLoaded("North"));
}

TEST_F(StreamingTest, NothingStreamsWithNeitherPlayerNorCamera) {
  point->transform().SetPosition(Vec3(0));
  MakeStreamer(1000);
  // Long enough for two passes, with the point at the origin and a radius of 1000, so distance
  // cannot be what holds the district back.
  Run(2.1f);
  EXPECT_FALSE(SceneManager::IsLoaded("North"));
}

// FirstLoad markers, in the town and in districts.
class FirstLoadTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    loader = MakeBootObject();
    // Raised directly and not through StartLoading, so no scene load is pending while the markers
    // act.
    loader->IsLoading = true;
  }
  void AddMarkers(int n) {
    for (int i = 0; i < n; ++i) world.CreateObject("Piece")->AddComponent<FirstLoad>();
  }
  Loader* loader = nullptr;
};

TEST_F(FirstLoadTest, OnlyTheFirstDismissesTheScreenAndEveryOneCounts) {
  auto* manager = world.CreateObject("World")->AddComponent<GameManager>();
  AddMarkers(3);
  EXPECT_TRUE(loader->IsLoading);  // they act before their first frame, not when made
  Frame();
  EXPECT_FALSE(loader->IsLoading);
  EXPECT_EQ(manager->firstLoad, 3);

  // The count already stands at 3, so neither of the two new markers is the first; they only bring
  // it to 5.
  loader->IsLoading = true;  // a later district streamed in changes nothing visible
  AddMarkers(2);
  Frame();
  EXPECT_TRUE(loader->IsLoading);
  EXPECT_EQ(manager->firstLoad, 5);
}

TEST_F(FirstLoadTest, WithoutAWorldManagerTheScreenStillGoes) {
  AddMarkers(1);
  Frame();
  EXPECT_FALSE(loader->IsLoading);
}

}  // namespace
}  // namespace game::test
