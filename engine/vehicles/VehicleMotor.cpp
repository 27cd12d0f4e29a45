/*
 * Registers the motor's revs and boost state as read-only properties.
 */
#include "engine/vehicles/VehicleMotor.h"

namespace engine {

ENGINE_REGISTER(VehicleMotor) {
  type.ReadOnly("revFraction", &VehicleMotor::RevFraction).ReadOnly("boostingNow", &VehicleMotor::IsBoosting);
}

}  // namespace engine
