#pragma once
// The first-person character's motor: turns the joystick axes and the jump
// input into capsule movement with gravity, plays footsteps, bobs the camera
// and pushes loose bodies the capsule walks into. It never turns the body;
// it moves along whatever way the body faces.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/CapsuleMover.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
}  // namespace engine

namespace game {

class FirstPersonController : public engine::Behaviour {
  ENGINE_CLASS(FirstPersonController, engine::Behaviour)

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  bool m_IsWalking = false;
  float m_WalkSpeed = 5;
  float m_RunSpeed = 9;
  float m_RunstepLenghten = 0.7f;
  float m_JumpSpeed = 8;
  float m_StickToGroundForce = 10;
  float m_GravityMultiplier = 2;
  bool m_UseHeadBob = true;
  // The head bob: sideways and vertical swing of the camera per step cycle.
  float headBobRangeX = 0.05f;
  float headBobRangeY = 0.08f;
  // The landing dip: how far the camera sinks and how long it takes.
  float landBobAmount = 0.12f;
  float landBobDuration = 0.3f;
  float m_StepInterval = 5;
  std::vector<Clip> m_FootstepSounds;
  Clip m_JumpSound;
  Clip m_LandSound;
  engine::Ref<engine::Camera> m_Camera;
  bool m_Jump = false;
  engine::Vec2 m_Input{0};
  engine::Vec3 m_MoveDir{0};
  engine::CollisionFlags m_CollisionFlags = engine::CollisionFlags::None;
  bool m_PreviouslyGrounded = false;
  engine::Vec3 m_OriginalCameraPosition{0};
  float m_StepCycle = 0;
  float m_NextStep = 0;
  bool m_Jumping = false;
  engine::Ref<engine::AudioSource> m_AudioSource;
  float inverseDirection = 1;

  /// Sets the run speed; exactly 5 (selfie mode) also mirrors the joystick.
  void SetWalkSpeed(float speed);
  /// The run speed.
  float GetSpeed() const { return m_RunSpeed; }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCapsuleHit(const engine::CapsuleHit& hit) override;

 private:
  float Speed() const { return m_IsWalking ? m_WalkSpeed : m_RunSpeed; }
  bool Grounded() const { return mover_ && mover_->isGrounded; }
  void ProgressStepCycle(float speed, float step);
  void PlayFootstep();
  void UpdateCameraPosition(float speed);
  float LandingOffset() const;
  void PlayClip(const Clip& clip);

  engine::Ref<engine::CapsuleMover> mover_;
  float landBobTime_ = -1;  // time since landing while the dip runs, else below zero
  float bobCycle_ = 0;      // distance walked, for sampling the head bob
};

}  // namespace game
