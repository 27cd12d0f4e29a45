/*
 * Derives up from gravity and remembers the first fixed step, so StepFactor keeps the same ratio
 * until ResetStepFactor clears it.
 */
#include "engine/vehicles/VehiclePhysics.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {
float firstStep = 0;  // 0: not seen yet
}

Vec3 VehiclePhysics::WorldUp() {
  if (!World::HasCurrent()) return math::kUp;
  Vec3 g = Physics::gravity();
  // Normalizing a zero vector would divide by zero.
  if (g == Vec3(0)) return math::kUp;
  return -math::Normalized(g);
}

float VehiclePhysics::StepFactor() {
  if (firstStep <= 0) firstStep = Time::fixedDeltaTime();
  return firstStep / 0.01f;
}

void VehiclePhysics::ResetStepFactor() { firstStep = 0; }

}  // namespace engine
