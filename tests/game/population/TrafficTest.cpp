// Traffic and culling in small scenes: the light car's waypoint order, spawn
// points placing by chance and always going, the proxy that switches a parked
// car by distance and view, and the draw distances that follow the quality.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisibilitySystem.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/economy/ProgressManager.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/CarCuller.h"
#include "game/population/CarSpawner.h"
#include "game/population/Car_AI.h"
#include "game/population/CustomCulling.h"
#include "game/population/LayerCulling.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

// A small world with a player, a camera fixed to the player and the two managers; time moves only
// when a test runs frames. The world owns the objects, so the raw pointers below are for looking
// and setting, not for deleting.
class TrafficTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 50;

  TrafficTest() {
    engine::Log::SetStderr(false);
    // A fixed seed repeats the same draws on each run, which the counting of chance placements
    // below relies on.
    engine::Random::Seed(11);
    engine::PhysicsWorld::Attach(world);
    engine::VisibilitySystem::Attach(world);
    SceneObject* playerObject = world.CreateObject("Player");
    playerObject->tag = "Player";
    player = playerObject->AddComponent<PlayerController>();
    SceneObject* eye = world.CreateObject("Camera");
    eye->tag = "MainCamera";
    eye->transform().SetParent(&playerObject->transform(), false);
    camera = eye->AddComponent<engine::Camera>();
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    ai = world.CreateObject("AIManager")->AddComponent<AIManager>();
    // One frame lets the managers start before a test adds its own objects.
    world.Frame(kFrame);
  }
  // The log switch is static and outlives the fixture, so it is turned back on for whatever test
  // comes next.
  ~TrafficTest() override { engine::Log::SetStderr(true); }

  void Run(float seconds) {
    // The added half rounds to the nearest frame: 0.2 s is 10 frames, even if the division comes
    // out a hair under 10 and the cast would cut it to 9.
    for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) world.Frame(kFrame);
  }

  /// A parked car at `pos` with its proxy, started (and so switched off).
  SceneObject* CulledCar(Vec3 pos) {
    SceneObject* car = world.CreateObject("Car");
    car->transform().SetPosition(pos);
    SceneObject* proxy = world.CreateObject("Car's Cube");
    proxy->AddComponent<engine::Renderer>()->size = {2, 2, 4};
    // The culler sits on the proxy, not on the car, so it is still running when the car is
    // switched off and can bring it back.
    proxy->AddComponent<CarCuller>()->car = car;
    world.Frame(kFrame);
    return car;
  }

  // Turns the player, and the camera with it as its child. Yaw 0 looks along +z, 180 along -z.
  void Face(float yaw) { player->transform().SetEulerAngles({0, yaw, 0}); }

  engine::World world;
  PlayerController* player = nullptr;
  engine::Camera* camera = nullptr;
  GameManager* gm = nullptr;
  AIManager* ai = nullptr;
};

TEST_F(TrafficTest, TheLightCarLoopsOverAllButTheLastWaypoint) {
  struct Case {
    int targets;
    std::vector<int> visits;
  };
  const Case cases[] = {{5, {0, 1, 2, 3, 0, 1}}, {2, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targets);
    // Both cases share one manager, so the first case's waypoints must go before the second counts
    // its own.
    ai->carTargets.clear();
    for (int i = 0; i < c.targets; ++i) ai->carTargets.emplace_back(world.CreateObject("Waypoint"));
    Car_AI* car = world.CreateObject("LightCar")->AddComponent<Car_AI>();
    world.Frame(kFrame);  // its start heads for the first
    // The index set at the start counts as the first visit, so six expected visits take five
    // moves: 0, then 1, 2, 3, back to 0, then 1. With two targets only index 0 is left, and each
    // move returns to it.
    std::vector<int> visits{car->currTarId};
    while (visits.size() < c.visits.size()) {
      car->MoveToNextPoint();
      visits.push_back(car->currTarId);
    }
    EXPECT_EQ(visits, c.visits);
  }
}

TEST_F(TrafficTest, ASpawnPointPlacesByChanceAndAlwaysGoes) {
  engine::TemplateRef cone = engine::Template::Load("templates/town/cone.json");
  ASSERT_TRUE(cone);
  int placed = 0, left = 0;
  for (int start = 0; start < 200; ++start) {
    SceneObject* point = world.CreateObject("Spawn");
    auto* spawner = point->AddComponent<CarSpawner>();
    spawner->cars = {cone};
    // Cones from earlier rounds stay in the world, so the count is taken anew each round. The
    // comparison adds one per placement, however many renderers a cone has.
    size_t before = world.FindObjectsOfType<engine::Renderer>().size();
    world.Frame(kFrame);
    placed += world.FindObjectsOfType<engine::Renderer>().size() > before;
    // Counted whether or not a cone was placed: a point that stayed behind would be added again in
    // each later round.
    left += static_cast<int>(world.FindObjectsOfType<CarSpawner>().size());
  }
  // The spawner's own chance is left untouched: 140 of 200 is 70 percent, and 120 to 160 passes.
  EXPECT_NEAR(placed, 140, 20);
  EXPECT_EQ(left, 0);
}

TEST_F(TrafficTest, TrafficFollowsItsPaceCarAndIsRegistered) {
  SceneObject* pace = world.CreateObject("PaceCar");
  Car_AI* leader = pace->AddComponent<Car_AI>();
  auto* spawner = world.CreateObject("Spawn")->AddComponent<CarSpawner>();
  spawner->cars = {engine::Template::Load("templates/vehicles/traffic/hatchback.json")};
  // A chance of 100 takes luck out, so the single frame below must place the car.
  spawner->spawnChance = 100;
  spawner->aiTarget = pace;
  world.Frame(kFrame);
  // Must hold before the next line reads the first entry.
  ASSERT_EQ(ai->aiCars.size(), 1u);
  EXPECT_EQ(leader->follower.Get(), ai->aiCars[0].Get());
}

TEST_F(TrafficTest, ACulledCarBehindTheCameraStaysOffUntilItsProxyIsSeen) {
  Face(0);
  SceneObject* car = CulledCar({0, 0, -50});  // in range, behind
  EXPECT_FALSE(car->activeSelf());
  // A whole second in range changes nothing while the camera looks away; the turn below is what
  // brings the car on.
  Run(1);
  EXPECT_FALSE(car->activeSelf());
  Face(180);
  Run(0.2f);
  EXPECT_TRUE(car->activeSelf());
}

TEST_F(TrafficTest, TheCarAtHandDoesNotVanishWhenTheCameraTurnsAway) {
  Face(0);
  SceneObject* atHand = CulledCar({0, 0, 6});
  SceneObject* other = CulledCar({4, 0, 6});
  Run(0.2f);
  ASSERT_TRUE(atHand->activeSelf() && other->activeSelf());
  // The only difference between the two cars: both were in view, and both fall behind the camera
  // at the turn.
  gm->carToDrive = atHand->AddComponent<MobileInputGet>();
  Face(180);
  Run(0.5f);
  EXPECT_TRUE(atHand->activeSelf());
  EXPECT_FALSE(other->activeSelf());
}

TEST_F(TrafficTest, InsideABuildingParkedCarsBeyond30GoOffAtTheNextCheck) {
  Face(0);
  SceneObject* near = CulledCar({0, 0, 20});
  SceneObject* far = CulledCar({0, 0, 50});
  Run(0.2f);
  ASSERT_TRUE(near->activeSelf() && far->activeSelf());
  // The camera stays put, so only the shorter range can switch the far car off; at 50 it was on a
  // moment ago.
  ai->MinimizeDist();
  Run(0.1f);
  EXPECT_TRUE(near->activeSelf());
  EXPECT_FALSE(far->activeSelf());
}

// The quality setting is read at every application, so one stored after the
// town started still picks its preset.
// The console reads and writes a preset as [all, lowest, medium, high].
TEST(CustomCullingTest, ThePresetIsFourDistancesAndOtherListsAreRefused) {
  using Codec = engine::FieldCodec<CustomCulling>;
  using engine::Value;
  // Four different numbers, so two fields swapped on the way out or back would show.
  CustomCulling preset{300, 60, 120, 250}, read;
  std::string error;
  ASSERT_TRUE(Codec::FromValue(Codec::ToValue(preset), read, error)) << error;
  EXPECT_EQ(std::vector<int>({read.all, read.lowest, read.medium, read.high}), std::vector<int>({300, 60, 120, 250}));
  for (size_t size : {3u, 5u}) {
    // Starts from the good preset; the refused lists hold only ones, so a partial write would turn
    // the 300 into 1.
    CustomCulling kept = read;
    EXPECT_FALSE(Codec::FromValue(Value(engine::ValueList(size, Value(1))), kept, error)) << size;
    EXPECT_EQ(kept.all, 300) << size;
  }
}

// Level 1 takes the low preset and level 3 the high one, each times the multiplier. Layers 14, 15
// and 16 get the lowest, medium and high distances, while layers 0 and 3 get the general one: at
// level 3 with 0.5, layer 15 gets 200 * 0.5 = 100 and layer 0 gets 500 * 0.5 = 250.
TEST_F(TrafficTest, DrawDistancesFollowTheQualitySetting) {
  auto* progress = world.CreateObject("Boot")->AddComponent<ProgressManager>();
  auto* culling = world.CreateObject("DrawDistances")->AddComponent<LayerCulling>();
  culling->low = {200, 40, 80, 160};
  culling->high = {500, 100, 200, 400};
  progress->qualityLevel = 1;
  progress->drawDistanceMultiplyer = 1;
  Run(0.1f);
  EXPECT_FLOAT_EQ(camera->layerCullDistances[14], 40);
  EXPECT_FLOAT_EQ(camera->layerCullDistances[16], 160);
  EXPECT_FLOAT_EQ(camera->layerCullDistances[3], 200);
  progress->qualityLevel = 3;
  progress->drawDistanceMultiplyer = 0.5f;
  Run(1);
  EXPECT_FLOAT_EQ(camera->layerCullDistances[15], 100);
  EXPECT_FLOAT_EQ(camera->layerCullDistances[0], 250);
  // The static pointer would outlive this test's world, so it is cleared to keep later tests from
  // reaching a destroyed component.
  ProgressManager::Instance = nullptr;
}

}  // namespace
}  // namespace game::test
