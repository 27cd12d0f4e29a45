#pragma once
// The basketball mini-game at the court: swipe up to throw, each basket adds a
// point and 3 s to a 50 s clock, and when the clock runs out every point pays
// 15, credited at once and then counted up on the court's board. While a
// game is on, people are sent off the court so that nobody blocks a throw.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Camera;
class ParticleSystem;
class RectTransform;
class RigidBody;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class BasketBaller : public engine::Behaviour {
  ENGINE_CLASS(BasketBaller, engine::Behaviour)

 public:
  engine::Ref<engine::RigidBody> ball;
  engine::Ref<engine::SceneObject> dir;
  engine::Ref<engine::SceneObject> Arm;
  float power = 5;
  float powX = 0;
  float wind = 0;
  engine::Ref<engine::ParticleSystem> dunkPs, cashPs, gameOverPs;
  bool CanThrow = true;
  bool gameOn = false;
  engine::Ref<engine::Animator> anim;
  engine::Vec2 startPos{0}, endPos{0};
  engine::Vec2 direction{0};
  engine::Vec3 ball_IniPos{0};
  float touchTimeStart = 0, touchTimeFinish = 0, timeInterval = 0;
  engine::Ref<engine::RectTransform> myCanvas;
  engine::Ref<engine::Text> countTxt, scoreTxt, rewardTxt;
  engine::Ref<engine::Animator> cheerGuy;
  int timer = 50;
  int score = 0;
  int reward = 0;
  int scoreReward = 15;
  engine::Ref<engine::SceneObject> line;
  engine::Ref<engine::Camera> cam;
  engine::Vec2 currentForce{0};
  float forwardPower = 0;
  /// The court kept clear while playing, in the thrower's frame: its centre
  /// (on the ground) and half its width and length, with room round it.
  engine::Vec3 courtCentre{0};
  engine::Vec2 courtHalfSize{0};

  void StartGame();
  /// The release point of the throw: the ball leaves the hand.
  void ShootBall();
  void CountDown();
  void EnableThrow();
  void StartReward();
  void GiveReward();
  void ExitBasketBall();
  void PopCounter();
  /// The ball dropped through the hoop.
  void Dunk();
  void ScaleCanvas();
  void AnimateThrow();
  void GameOver();
  void DisableAnimLayer();
  /// Sends whoever stands or heads on the court off it (twice a second while playing).
  void KeepCourtClear();
  /// Whether `point` is on the court.
  bool OnCourt(engine::Vec3 point) const;

  /// The upward force of a throw from the swipe's shape and duration.
  static float UpForce(float power, float forwardPower, float timeInterval);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void ReadSwipe();
  void Release(engine::Vec2 at);
  void ShowClock();
  void ClearBoard();
  /// The nearest point just off the court from `point`.
  engine::Vec3 OffCourt(engine::Vec3 point) const;
  bool pressRecorded_ = false;
};

}  // namespace game
