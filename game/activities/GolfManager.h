#pragma once
// The golf set's camera: it flies in from above the hole to the tee view, and
// once the ball is struck it follows the ball for good at the tee view's offset.
// It also keeps the round: the strokes played, and the ball dropping into the
// hole once it rolls slowly enough over it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
class SceneObject;
class Text;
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
  /// The round: strokes so far, and whether the ball is in the hole.
  int strokes = 0;
  bool holed = false;
  float holeReach = 0.3f;     ///< from the hole's centre, along the ground
  float holeMaxSpeed = 2.5f;  ///< a faster ball runs over the hole
  engine::Ref<engine::Text> strokesTxt, holeTxt;

  /// A stroke was played (the golfer's strike).
  void CountStroke();
  /// The ball lies in the hole when it is within reach of it and slow.
  bool BallOverHole() const;

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void FollowCamera();
  void DropInHole();
};

}  // namespace game
