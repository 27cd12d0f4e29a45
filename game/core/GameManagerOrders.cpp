// The world manager's vehicle deliveries: the phone's car orders pick a
// template, and every spawn drops a copy from the sky in front of the player
// with a puff and the order sound.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {

constexpr float kDropAhead = 7;   // in front of the player
constexpr float kDropHeight = 8;  // above the player, so the vehicle falls onto the street

}  // namespace

void GameManager::OrderDrifty() { CarToSpawn = O_driftCar; }
void GameManager::OrderLambo() { CarToSpawn = O_Lambo; }
void GameManager::OrderRampy() { CarToSpawn = O_Rampy; }
void GameManager::OrderBuggati() { CarToSpawn = O_Buggati; }
void GameManager::OrderKart() { CarToSpawn = O_Kart; }
void GameManager::OrderQuad() { CarToSpawn = O_Quad; }
void GameManager::OrderSkate() { CarToSpawn = O_Skate; }
void GameManager::OrderMuscleCar() { CarToSpawn = O_MuscleCar; }
void GameManager::OrderDelorean() { CarToSpawn = O_Delorean; }
void GameManager::OrderSanchez() { CarToSpawn = O_Sanchez; }
void GameManager::OrderCycle() { CarToSpawn = O_Cycle; }
void GameManager::OrderThanos() { CarToSpawn = O_Thanos; }
void GameManager::OrderSanta() { CarToSpawn = O_Santa; }

void GameManager::SpawnOrderedCar() { SpawnVehicle(CarToSpawn, "the ordered vehicle"); }
void GameManager::SpawnFormula() { SpawnVehicle(O_Formula, "O_Formula"); }
void GameManager::SpawnChair() { SpawnVehicle(O_Chair, "O_Chair"); }

void GameManager::SpawnCar(int carID) {
  if (carID < 0 || static_cast<size_t>(carID) >= garageCars.size()) {
    engine::Log::Warning("no vehicle to spawn: garageCars has no entry ", carID);
    return;
  }
  SpawnVehicle(garageCars[static_cast<size_t>(carID)], "garageCars[" + std::to_string(carID) + "]");
}

engine::SceneObject* GameManager::SpawnVehicle(const engine::TemplateRef& vehicle, const std::string& what) {
  if (!vehicle || !player) {
    engine::Log::Warning("no vehicle spawned: ", vehicle ? "no player" : what + " is not set");
    return nullptr;
  }
  const engine::Transform& p = player->transform();
  const engine::Vec3 at = p.position() + p.forward() * kDropAhead + engine::Vec3(0, kDropHeight, 0);
  // The copy keeps the template's own rotation.
  engine::SceneObject* copy = vehicle->Instantiate(at, vehicle->prototype()
                                                           ? vehicle->prototype()->transform().rotation()
                                                           : engine::Quat(1, 0, 0, 0));
  if (!copy) return nullptr;
  if (FxManager* fx = FxManager::Instance.Get()) fx->PlayGloabalPs(fx->carSpawnPs, at);
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayGlobalAudio(audio->orderSound);
  return copy;
}

}  // namespace game
