#include "game/economy/Garage.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/core/VehicleHooks.h"
#include "game/economy/MyPlayerPrefs.h"

namespace game {

ENGINE_REGISTER(Garage) {
  using Self = Garage;
  type.Field("garageId", &Self::garageId).Field("parkedCar", &Self::parkedCar).Method("SaveParkedCar", &Self::SaveParkedCar);
}

ENGINE_REGISTER(GaragePoint) {}

void Garage::OnStart() {
  const int stored = engine::Prefs::GetInt(MyPlayerPrefs::GarageKey(garageId), MyPlayerPrefs::kEmptyGarage);
  if (MyPlayerPrefs::IsEmptyGarage(stored)) return;
  engine::Log::Info(stored);
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || stored < 0 || static_cast<size_t>(stored) >= gm->garageCars.size() || !gm->garageCars[static_cast<size_t>(stored)]) {
    engine::Log::Warning("garage ", garageId, ": no vehicle template for the parked id ", stored, "; the garage stays empty");
    return;
  }
  const engine::Transform& here = transform();
  engine::SceneObject* car = gm->garageCars[static_cast<size_t>(stored)]->Instantiate(here.position(), here.rotation());
  if (!car) return;
  car->SetActive(true);
  // Recorded at once: distance culling may switch a town vehicle off before
  // the trigger ever reports it, and the next save must keep it all the same.
  parkedCar = stored;
}

int Garage::VehicleId(const engine::Collider& other) {
  if (other.object().tag != tags::kCar) return -1;
  const engine::Transform* parent = other.transform().parent();
  const VehicleHooks* root = parent ? parent->object().GetComponent<VehicleHooks>() : nullptr;
  return root ? root->id : -1;
}

void Garage::OnTriggerEnter(engine::Collider& other) {
  if (int id = VehicleId(other); id >= 0) parkedCar = id;
}

void Garage::OnTriggerExit(engine::Collider& other) {
  // A car switched off where it stands (out of sight, far away) is still parked.
  if (!other.object().activeInHierarchy() || !other.enabled()) return;
  if (VehicleId(other) >= 0) parkedCar = MyPlayerPrefs::kEmptyGarage;
}

void Garage::SaveParkedCar() { engine::Prefs::SetInt(MyPlayerPrefs::GarageKey(garageId), parkedCar); }

}  // namespace game
