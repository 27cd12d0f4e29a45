#pragma once
// The golf set's camera: it flies in from above the hole to the tee view, and
// once the ball is struck it follows the ball for good at the tee view's offset.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class GolfManager : public engine::Behaviour {
  ENGINE_CLASS(GolfManager, engine::Behaviour)

 public:
  engine::Ref<engine::SceneObject> golfCam;
  engine::Ref<engine::SceneObject> golfBall;
  engine::Ref<engine::SceneObject> targetHole;
  engine::Ref<engine::SceneObject> camTargetPos;
  bool followBall = false;
  engine::Vec3 camOffset{0};

 protected:
  void OnStart() override;
  void OnLateFrame() override;
};

}  // namespace game
