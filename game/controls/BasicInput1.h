#pragma once
// Maps named input axes and buttons (keyboard, gamepad) onto a vehicle. Each
// input is named in content; an empty name leaves that input of the vehicle
// alone, so several inputs can share one car.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class VehicleController;
}

namespace game {

class BasicInput1 : public engine::Behaviour {
  ENGINE_CLASS(BasicInput1, engine::Behaviour)

 public:
  engine::Ref<engine::VehicleController> vp;
  std::string accelAxis, brakeAxis, steerAxis, ebrakeAxis, boostButton, upshiftButton, downshiftButton, pitchAxis,
      yawAxis, rollAxis;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
};

}  // namespace game
