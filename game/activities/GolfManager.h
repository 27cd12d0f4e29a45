#pragma once
// The golf set's camera: it flies in from above the hole to the tee view, and
// once the ball is struck it follows the ball for good at the tee view's offset.
// It also keeps the round: the strokes played, and the ball dropping into the
// hole once it rolls slowly enough over it. The camera stands behind the ball
// along the aim, so turning the aim turns the view; each visit to the tee (the
// set switched on again) starts a new round.
#include "engine/core/Component.h"
#include <vector>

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
  /// The aim indicator; the camera turns with it about the ball.
  engine::Ref<engine::SceneObject> aim;
  /// Controls of a round in play (stroke, strength), hidden once the ball is in.
  std::vector<engine::Ref<engine::SceneObject>> roundControls;

  /// A stroke was played (the golfer's strike).
  void CountStroke();
  /// The ball lies in the hole when it is within reach of it and slow.
  bool BallOverHole() const;
  /// Ball, aim and camera back at the tee, no strokes, the controls shown.
  void NewRound();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  void FollowCamera();
  void DropInHole();
  void ShowRoundControls(bool show);
  /// The turn of the aim from the tee's own, about the vertical.
  engine::Quat AimTurn() const;

  bool teeKnown_ = false;
  engine::Vec3 teeBall_{0}, teeAimPos_{0};
  engine::Quat teeAim_ = engine::math::Identity();
};

}  // namespace game
