// The world manager's vehicle deliveries: the phone's car orders pick a
// template, and every spawn drops a copy from the sky in front of the player
// with a puff and the order sound, onto open ground: never onto a roof or
// into a wall.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/TipLine.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"

namespace game {

namespace {

constexpr float kDropAhead = 7;   // in front of the player
constexpr float kDropHeight = 8;  // above the player, so the vehicle falls onto the street

// Open ground: a floor no higher than a kerb above the player's and no
// deeper than a bank below, level enough to stand a vehicle on, with room
// for one (spheres along its length, the way it will face) and a clear fall.
constexpr float kHighestFloor = 0.6f;
constexpr float kLowestFloor = 3.5f;
constexpr float kLevel = 0.8f;  // least upward share of the floor's normal
constexpr float kKerb = 0.4f;   // the most the floor may step under one vehicle
constexpr float kHalfWidth = 1.0f, kHalfLength = 2.3f;  // a car's footprint, roomy
constexpr float kRoomRadius = 1.0f, kRoomLift = 1.2f;
// Rings of candidate spots round the wanted one, nearest first.
constexpr float kRingStep = 2.5f;
constexpr int kRings = 4, kSpotsPerRing = 8;
const char* const kNoRoom = "这里没有空地，无法送车";

bool SolidAround(engine::Vec3 centre) {
  for (engine::Collider* c : engine::Physics::OverlapSphere(centre, kRoomRadius, engine::kAllLayers,
                                                             engine::QueryTriggers::Ignore))
    if (c && !c->isTrigger) return true;
  return false;
}

std::optional<engine::RaycastHit> FloorBelow(engine::Vec3 spot, float dropHeight, float playerHeight) {
  return engine::Physics::RayCast({spot.x, dropHeight, spot.z}, {0, -1, 0}, dropHeight - playerHeight + kLowestFloor,
                                  engine::kAllLayers, engine::QueryTriggers::Ignore);
}

// The floor under `spot` if a vehicle facing `facing` dropped there from
// `dropHeight` lands on open ground: its whole fall clear of roofs and eaves
// (rays from the drop height round its footprint all reach one floor) and
// room on that floor.
std::optional<engine::Vec3> OpenFloor(engine::Vec3 spot, engine::Quat facing, float dropHeight, float playerHeight) {
  auto floor = FloorBelow(spot, dropHeight, playerHeight);
  if (!floor || floor->normal.y < kLevel || floor->point.y > playerHeight + kHighestFloor) return std::nullopt;
  const engine::Vec3 along = facing * engine::Vec3(0, 0, kHalfLength), across = facing * engine::Vec3(kHalfWidth, 0, 0);
  for (engine::Vec3 edge : {along + across, along - across, -along + across, -along - across, along, -along, across,
                            -across}) {
    auto below = FloorBelow(spot + edge, dropHeight, playerHeight);
    if (!below || std::abs(below->point.y - floor->point.y) > kKerb) return std::nullopt;
  }
  const engine::Vec3 room = floor->point + engine::Vec3(0, kRoomLift, 0);
  const engine::Vec3 step = along * ((kHalfLength - kRoomRadius) / kHalfLength);
  for (engine::Vec3 offset : {engine::Vec3(0), step, -step})
    if (SolidAround(room + offset)) return std::nullopt;
  return floor->point;
}

}  // namespace

std::optional<engine::Vec3> GameManager::DeliverySpot(engine::Quat facing) const {
  if (!player) return std::nullopt;
  const engine::Transform& p = *PlayerTransform();
  const engine::Vec3 wanted = p.position() + p.forward() * kDropAhead;
  const float dropHeight = p.position().y + kDropHeight;
  // The player's feet: the capsule stands on the floor below its centre.
  const float feet = p.position().y - 1;
  for (int ring = 0; ring <= kRings; ++ring) {
    const int spots = ring == 0 ? 1 : kSpotsPerRing;
    for (int i = 0; i < spots; ++i) {
      const float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(spots);
      const float r = kRingStep * static_cast<float>(ring);
      const engine::Vec3 spot = wanted + engine::Vec3(r * std::cos(angle), 0, r * std::sin(angle));
      if (OpenFloor(spot, facing, dropHeight, feet)) return engine::Vec3(spot.x, dropHeight, spot.z);
    }
  }
  return std::nullopt;
}

bool GameManager::CanDeliver() const {
  if (DeliverySpot()) return true;
  engine::Log::Info("no open ground for a delivery near the player");
  if (TipLine* tips = TipLine::Current()) tips->m_Showtips(kNoRoom);
  return false;
}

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
  // The copy keeps the template's own rotation.
  const engine::Quat facing =
      vehicle->prototype() ? vehicle->prototype()->transform().rotation() : engine::Quat(1, 0, 0, 0);
  const std::optional<engine::Vec3> spot = DeliverySpot(facing);
  if (!spot) {
    CanDeliver();  // tells the player
    return nullptr;
  }
  const engine::Vec3 at = *spot;
  engine::SceneObject* copy = vehicle->Instantiate(at, facing);
  if (!copy) return nullptr;
  if (FxManager* fx = FxManager::Instance.Get()) fx->PlayGloabalPs(fx->carSpawnPs, at);
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayGlobalAudio(audio->orderSound);
  return copy;
}

}  // namespace game
