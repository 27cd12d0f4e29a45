#pragma once
// The helicopter's camera: it glides to a point on the helicopter and turns
// to look at the helicopter's body (the point's parent), both smoothed per
// physics step.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class CameraSmoothFollow : public engine::Behaviour {
  ENGINE_CLASS(CameraSmoothFollow, engine::Behaviour)

 public:
  /// The camera point on the helicopter.
  engine::Ref<engine::SceneObject> target;
  float damping = 5;  // per second
  bool smoothRotation = true;
  float rotationDamping = 10;  // per second

 protected:
  void OnPhysicsStep() override;
};

}  // namespace game
