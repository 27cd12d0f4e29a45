// Traffic in the real town: light cars and traffic cars drive the loop from
// the start, and a parked car far away behind the camera is off until the
// player walks up to it and sees it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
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

// A staged pile-up: four traffic vehicles nose to nose in the middle of the
// crossroads south of the start, each led on across it. Held up by one
// another, they back out or steer round, and the crossroads is clear again
// within half a minute.
TEST_F(TrafficTownTest, APileUpAtACrossroadsClearsWithinHalfAMinute) {
  RunUntil(3, [] { return false; });
  std::vector<engine::SceneObject*> cars;
  std::vector<engine::SceneObject*> leaders;  // what each car heads for
  for (engine::FollowAI* driver : world->FindObjectsOfType<engine::FollowAI>()) {
    if (cars.size() == 2 || !driver->target) continue;
    cars.push_back(&driver->GetComponentInParent<engine::VehicleController>()->object());
    leaders.push_back(driver->target.Get());
  }
  for (Car_AI* light : world->FindObjectsOfType<Car_AI>()) {
    if (cars.size() == 4 || light->wheels.empty()) continue;
    cars.push_back(&light->object());
    leaders.push_back(nullptr);
  }
  ASSERT_EQ(cars.size(), 4u);
  const Vec3 centre{0, 0.2f, 0};
  for (size_t i = 0; i < cars.size(); ++i) {
    float yaw = 90.0f * static_cast<float>(i);
    engine::Quat facing = engine::math::Euler(0, yaw + 180, 0);
    Vec3 out = engine::math::Euler(0, yaw, 0) * Vec3(0, 0, 4.5f);
    Vec3 at = centre + out + Vec3(0, 0.8f, 0);
    if (auto* agent = cars[i]->GetComponent<engine::NavAgent>()) agent->Warp(at);
    cars[i]->transform().SetPositionAndRotation(at, facing);
    if (auto* body = cars[i]->GetComponent<engine::RigidBody>()) body->velocity = Vec3(0);
    if (leaders[i]) {
      if (auto* pace = leaders[i]->GetComponent<engine::NavAgent>()) pace->Warp(centre - out * 6.0f);
      leaders[i]->transform().SetPosition(centre - out * 6.0f);
    }
  }
  world->Frame(kFrame);
  for (size_t i = 0; i < cars.size(); ++i)  // the light cars head on across
    if (auto* agent = cars[i]->GetComponent<engine::NavAgent>())
      agent->SetDestination(centre - engine::math::Euler(0, 90.0f * static_cast<float>(i), 0) * Vec3(0, 0, 27));
  auto clear = [&] {
    for (engine::SceneObject* car : cars)
      if (glm::distance(car->transform().position() * Vec3(1, 0, 1), centre * Vec3(1, 0, 1)) < 8) return false;
    return true;
  };
  EXPECT_TRUE(RunUntil(30, clear));
  for (engine::SceneObject* car : cars)
    EXPECT_GT(glm::distance(car->transform().position() * Vec3(1, 0, 1), centre * Vec3(1, 0, 1)), 8) << car->name;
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
