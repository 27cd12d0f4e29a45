#pragma once
// The helicopter's camera: it glides after a point on the helicopter (behind
// and above it) and turns to look at the helicopter itself, so the view lags
// a little behind every climb and turn.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class CameraSmoothFollow : public engine::Behaviour {
  ENGINE_CLASS(CameraSmoothFollow, engine::Behaviour)

 public:
  /// The camera point on the helicopter; its parent is the helicopter looked at.
  engine::Ref<engine::SceneObject> target;
  float damping = 5;  ///< per second
  bool smoothRotation = true;
  float rotationDamping = 10;  ///< per second

  /// Puts the rig at the target and facing the helicopter at once (on entry).
  void SnapToTarget();

  void OnPhysicsStep() override;

 private:
  /// The rotation that looks from the rig at the helicopter, with the target's up.
  engine::Quat LookAtHelicopter() const;
};

}  // namespace game
