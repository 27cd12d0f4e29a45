#pragma once
// The golfer of the golf set: space or the stroke button swings ("Chip"), and
// the chip clip strikes the ball along the aim indicator. The aim buttons turn
// the indicator and the strength buttons scale the stroke within its limits;
// the indicator's dots reach as far as the stroke is strong.
#include "engine/core/Component.h"

namespace engine {
class Animator;
class ParticleSystem;
class RigidBody;
class Text;
}  // namespace engine

namespace game {

class GolfManager;

class Golfer : public engine::Behaviour {
  ENGINE_CLASS(Golfer, engine::Behaviour)

 public:
  engine::Ref<engine::ParticleSystem> aimPs;
  engine::Ref<engine::RigidBody> ballrb;
  float force = 10;
  engine::Ref<engine::Animator> anim;
  engine::Ref<GolfManager> golfMan;
  /// Share of `force` a stroke uses, kept within [minStrength, 1].
  float strength = 1;
  float minStrength = 0.2f;
  engine::Ref<engine::Text> strengthTxt;

  void PlayStroke();
  /// The chip clip's strike: an impulse along the aim indicator.
  void HitBall();
  /// Turns the aim indicator by `degrees` about the vertical.
  void Aim(float degrees);
  /// Changes the stroke's strength by `step`, within its limits.
  void ChangeStrength(float step);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void ShowStrength();
  void KeepAimAtBall();
  void AimByKeys();
  void FaceHole();

  float aimSpeed_ = -1;  // the indicator's authored particle speed, at full strength
  bool rolling_ = false;
};

}  // namespace game
