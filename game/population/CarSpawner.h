#pragma once
// A spawn point on a road or in a parking spot: at start it may place one
// vehicle from its list, and then removes itself. With an AI target the
// vehicle is traffic: its driver follows the target and the population
// manager switches it by distance.
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class CarSpawner : public engine::Behaviour {
  ENGINE_CLASS(CarSpawner, engine::Behaviour)

 public:
  std::vector<engine::TemplateRef> cars;     // vehicles to choose from
  int spawnChance = 70;                      // percent
  engine::Ref<engine::SceneObject> aiTarget; // followed by the placed vehicle's driver, or none
  int currTarId = -1;                        // the waypoint a placed light car starts from

  /// Places a vehicle by chance; null when none was placed.
  engine::SceneObject* Spawn();

 protected:
  void OnStart() override;

 private:
  void MakeTraffic(engine::SceneObject& vehicle);
};

}  // namespace game
