#pragma once
// A mouse-look orbit rig: the mouse turns the rig, and its first child (the
// camera) slides in front of whatever blocks the view from the rig to it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class CarCam : public engine::Behaviour {
  ENGINE_CLASS(CarCam, engine::Behaviour)

 public:
  /// Layers the view check hits: 0 and 3.
  static constexpr unsigned kViewMask = 9;

  engine::Ref<engine::SceneObject> cam;
  engine::Vec3 camStartPos{0};
  engine::Vec3 camTarPos{0};
  bool viewBlocked = false;
  engine::Vec2 mouseLook{0};
  engine::Vec2 smoothV{0};
  float sensitivity = 5;
  float smoothing = 2;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
};

}  // namespace game
