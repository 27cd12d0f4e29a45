// Traffic in the real town: light cars and traffic cars drive the loop from
// the start, and a parked car far away behind the camera is off until the
// player walks up to it and sees it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/vehicles/FollowAI.h"
#include "engine/vehicles/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/population/CarCuller.h"
#include "game/population/Car_AI.h"
#include "tests/game/town/TownFixture.h"

namespace game::test {
namespace {

using engine::Vec3;

class TrafficTownTest : public TownTest {};

// Light cars are the Car_AIs with wheels; pace cars, which lead the traffic
// cars unseen, are not counted.
TEST_F(TrafficTownTest, TrafficDrivesTheLoopFromTheStart) {
  RunUntil(10, [] { return false; });
  std::vector<float> speeds;
  for (Car_AI* car : world->FindObjectsOfType<Car_AI>())
    if (!car->wheels.empty() && car->agent) speeds.push_back(glm::length(car->agent->velocity()));
  size_t light = speeds.size();
  for (engine::FollowAI* driver : world->FindObjectsOfType<engine::FollowAI>())
    if (auto* car = driver->GetComponent<engine::VehicleController>()) speeds.push_back(car->Speed());
  ASSERT_GE(light, 3u);
  ASSERT_GE(speeds.size() - light, 3u);
  float sum = 0;
  for (float s : speeds) sum += s;
  EXPECT_GT(sum / static_cast<float>(speeds.size()), 2.0f) << speeds.size() << " vehicles";
}

// A light car stops for what stands in its way and drives on once it is gone.
TEST_F(TrafficTownTest, ALightCarStopsForSomethingInItsWayAndDrivesOnWhenItIsGone) {
  RunUntil(3, [] { return false; });
  Car_AI* car = nullptr;
  for (Car_AI* c : world->FindObjectsOfType<Car_AI>())
    if (!c->wheels.empty() && c->agent && glm::length(c->agent->velocity()) > 1) car = c;
  ASSERT_TRUE(car);
  const engine::Transform& t = car->transform();
  engine::SceneObject* crate = world->CreateObject("Crate");
  crate->transform().SetPositionAndRotation(t.position() + t.up() * car->noseHeight + t.forward() * (car->noseForward + 2),
                                            t.rotation());
  crate->AddComponent<engine::BoxCollider>()->size = {3, 2, 1};
  engine::Physics::SyncTransforms();
  RunUntil(0.3f, [] { return false; });
  EXPECT_TRUE(car->obstacleAhead);
  EXPECT_TRUE(car->agent->isStopped());
  world->DestroyImmediate(crate);
  RunUntil(0.3f, [] { return false; });
  EXPECT_FALSE(car->obstacleAhead);
  EXPECT_FALSE(car->agent->isStopped());
}

// The parking spot far out in the south-east is always taken.
TEST_F(TrafficTownTest, AParkedCarFarBehindIsOffUntilThePlayerWalksUpToIt) {
  RunUntil(1, [] { return false; });
  const Vec3 spot{116.6f, 0, -100};
  engine::SceneObject* car = nullptr;
  for (CarCuller* proxy : world->FindObjectsOfType<CarCuller>())
    if (proxy->car && glm::distance(proxy->car->transform().position() * Vec3(1, 0, 1), spot) < 3) car = proxy->car;
  ASSERT_TRUE(car);
  PlayerController& player = *GameManager::Instance->player;
  ASSERT_GT(GameManager::Instance->DistanceFromPlayer(car->transform().position()), 150);
  EXPECT_FALSE(car->activeSelf());

  // Close by, with the back to it: still off; turned toward it: on.
  auto face = [&](float yaw) {
    player.look->yaw = player.look->fYaw = yaw;
    player.transform().SetRotation(engine::math::Euler(0, yaw, 0));
  };
  player.transform().SetPosition(car->transform().position() + Vec3(0, 1, 15));
  face(0);
  RunUntil(0.5f, [] { return false; });
  EXPECT_FALSE(car->activeSelf());
  face(180);
  EXPECT_TRUE(RunUntil(0.5f, [&] { return car->activeSelf(); }));
}

}  // namespace
}  // namespace game::test
