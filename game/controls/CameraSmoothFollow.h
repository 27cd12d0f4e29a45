#pragma once
// The helicopter's camera: it glides to a point on the helicopter and turns
// to look at the helicopter's body (the point's parent), both smoothed per
// physics step, so the view lags a little behind every climb and turn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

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

  /// Puts the rig at the target and facing the helicopter at once (on entry).
  void SnapToTarget();

 protected:
  void OnPhysicsStep() override;

 private:
  /// The rotation that looks from the rig at the body, with the point's up; none when on top of it.
  bool LookAtBody(engine::Quat& look) const;
};

}  // namespace game
