#pragma once
// Feeds the chase camera beside it both look inputs from two input axes.
#include <string>

#include "engine/core/Component.h"

namespace game {

class CameraControl;

class BasicCameraInput1 : public engine::Behaviour {
  ENGINE_CLASS(BasicCameraInput1, engine::Behaviour)

 public:
  engine::Ref<CameraControl> cam;
  std::string xInputAxis, yInputAxis;

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace game
