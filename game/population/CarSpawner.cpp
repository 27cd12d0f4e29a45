#include "game/population/CarSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/vehicles/FollowAI.h"
#include "game/population/AIManager.h"
#include "game/population/Car_AI.h"

namespace game {

ENGINE_REGISTER(CarSpawner) {
  using Self = CarSpawner;
  type.Field("cars", &Self::cars).Field("spawnChance", &Self::spawnChance).Field("aiTarget", &Self::aiTarget)
      .Field("currTarId", &Self::currTarId);
}

void CarSpawner::OnStart() {
  Spawn();
  world().Destroy(&object());
}

engine::SceneObject* CarSpawner::Spawn() {
  if (cars.empty() || engine::Random::Int(0, 99) >= spawnChance) return nullptr;
  const engine::TemplateRef& choice = engine::Random::Element(cars);
  engine::SceneObject* vehicle = choice ? choice->Instantiate(transform().position(), transform().rotation()) : nullptr;
  if (!vehicle) return nullptr;
  vehicle->name = object().name;  // one name per spot, so the console can tell the cars apart
  // Before its first frame, so that it heads for the waypoint after this one.
  if (auto* light = vehicle->GetComponent<Car_AI>()) light->currTarId = currTarId;
  if (aiTarget) MakeTraffic(*vehicle);
  return vehicle;
}

void CarSpawner::MakeTraffic(engine::SceneObject& vehicle) {
  if (auto* driver = vehicle.GetComponentInChildren<engine::FollowAI>(true))
    driver->SetTarget(aiTarget.Get());
  else
    engine::Log::Info("CarSpawner: ", vehicle.name, " has no driver to follow ", aiTarget->name);
  // A pace car waits for the car it leads.
  if (auto* pace = aiTarget->GetComponent<Car_AI>()) pace->follower = &vehicle;
  if (AIManager::Instance) AIManager::Instance->aiCars.emplace_back(&vehicle);
}

}  // namespace game
