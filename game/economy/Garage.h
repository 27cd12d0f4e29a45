#pragma once
// A garage in the town: it remembers the vehicle standing in its trigger and,
// once saved, puts a copy of it back there at the next town load.
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class Garage : public engine::Behaviour {
  ENGINE_CLASS(Garage, engine::Behaviour)

 public:
  /// Selects the preference key of this garage ("GC" and the id).
  int garageId = 0;
  /// The garage id of the vehicle inside now; 399 once one left; 0 if none came since the load.
  int parkedCar = 0;

  /// Stores the parked vehicle under the garage's key (part of the full save).
  void SaveParkedCar();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void OnStart() override;

 private:
  /// The garage id of the vehicle whose body is `other`, or -1 for anything else.
  static int VehicleId(const engine::Collider& other);
};

/// Marks a garage's point in the town; it has no behaviour.
class GaragePoint : public engine::Behaviour {
  ENGINE_CLASS(GaragePoint, engine::Behaviour)
};

}  // namespace game
