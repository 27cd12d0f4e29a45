#pragma once
// Feeds the chase camera beside it a sideways look axis and the look-back
// state, and switches the camera between its chase and first-person angles.
#include <string>

#include "engine/core/Component.h"

namespace game {

class CameraControl;

class BasicCameraInput : public engine::Behaviour {
  ENGINE_CLASS(BasicCameraInput, engine::Behaviour)

 public:
  engine::Ref<CameraControl> cam;
  std::string xInputAxis, yInputAxis;
  float lookRot = 0;  // -1 while looking back

  /// Looks back (true) or ahead again (false).
  void SetLookRotation(bool lookBack);
  /// Chase view to first person and back; the look-back button shows only in the chase view.
  void ChangeCameraAngle();

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace game
