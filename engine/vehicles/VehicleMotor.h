#pragma once
// What moves a vehicle: the combustion engine with its gearbox (VehicleEngine)
// or the hover engine. The vehicle root calls Drive once per physics step after
// its wheels have found the ground.
#include "engine/core/Component.h"

namespace engine {

class VehicleController;

class VehicleMotor : public Component {
  ENGINE_CLASS(VehicleMotor, Component)

 public:
  /// Turns the vehicle's inputs into torques on its wheels or forces on its body.
  virtual void Drive(VehicleController& vehicle, float step) = 0;
  /// Revs for the engine sound, 0 (idle) to 1 (limiter).
  virtual float RevFraction() const = 0;
  /// True while boost burns (the camera widens its view).
  virtual bool IsBoosting() const { return false; }
  /// True while the part has somewhere to go without any input (a new hover
  /// height), so a resting vehicle wakes for it.
  virtual bool Unsettled() const { return false; }

 protected:
  VehicleMotor() = default;
};

}  // namespace engine
