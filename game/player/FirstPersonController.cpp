/*
 * Moves the character in two loops that share members. OnFrame latches the jump press and notices
 * landings and walks off an edge; OnPhysicsStep turns the axes into a velocity in m_MoveDir, moves
 * the capsule, then advances footsteps and camera bob. The vertical part of m_MoveDir survives
 * from step to step, which is how falling speed builds up. OnCapsuleHit pushes bodies with that
 * same velocity.
 */
#include "game/player/FirstPersonController.h"

#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/core/Tags.h"

namespace game {

ENGINE_REGISTER(FirstPersonController) {
  using Self = FirstPersonController;
  type.Field("m_IsWalking", &Self::m_IsWalking)
      .Field("m_WalkSpeed", &Self::m_WalkSpeed)
      .Field("m_RunSpeed", &Self::m_RunSpeed)
      .Field("m_RunstepLenghten", &Self::m_RunstepLenghten)
      .Field("m_JumpSpeed", &Self::m_JumpSpeed)
      .Field("m_StickToGroundForce", &Self::m_StickToGroundForce)
      .Field("m_GravityMultiplier", &Self::m_GravityMultiplier)
      .Field("m_UseHeadBob", &Self::m_UseHeadBob)
      .Field("headBobRangeX", &Self::headBobRangeX)
      .Field("headBobRangeY", &Self::headBobRangeY)
      .Field("landBobAmount", &Self::landBobAmount)
      .Field("landBobDuration", &Self::landBobDuration)
      .Field("m_StepInterval", &Self::m_StepInterval)
      .Field("m_FootstepSounds", &Self::m_FootstepSounds)
      .Field("m_JumpSound", &Self::m_JumpSound)
      .Field("m_LandSound", &Self::m_LandSound)
      .Field("m_Camera", &Self::m_Camera)
      .Field("m_Jump", &Self::m_Jump)
      .Field("m_Input", &Self::m_Input)
      .Field("m_MoveDir", &Self::m_MoveDir)
      .Field("m_PreviouslyGrounded", &Self::m_PreviouslyGrounded)
      .Field("m_OriginalCameraPosition", &Self::m_OriginalCameraPosition)
      .Field("m_StepCycle", &Self::m_StepCycle)
      .Field("m_NextStep", &Self::m_NextStep)
      .Field("m_Jumping", &Self::m_Jumping)
      .Field("m_AudioSource", &Self::m_AudioSource)
      .Field("inverseDirection", &Self::inverseDirection)
      .Method("SetWalkSpeed", &Self::SetWalkSpeed)
      .Method("GetSpeed", &Self::GetSpeed);
}

// The walk speed is left alone, so while m_IsWalking is set the new value does not change how fast
// the character moves. The comparison is exact: 5 gives -1, 5.1 gives 1.
void FirstPersonController::SetWalkSpeed(float speed) {
  m_RunSpeed = speed;
  inverseDirection = speed == 5 ? -1.0f : 1.0f;
}

void FirstPersonController::OnStart() {
  mover_ = GetComponent<engine::CapsuleMover>();
  if (!m_Camera) m_Camera = engine::Camera::main();
  // The rest position that every bob and dip is measured from, so it must be read before
  // UpdateCameraPosition first moves the camera.
  if (m_Camera) m_OriginalCameraPosition = m_Camera->transform().localPosition();
  m_Jumping = false;
  m_StepCycle = m_NextStep = 0;
  if (!m_AudioSource) m_AudioSource = GetComponent<engine::AudioSource>();
}

void FirstPersonController::OnFrame() {
  // A press is reported for one frame, which may hold no physics step, so it is kept until a
  // grounded step uses it. A press in mid-air therefore jumps on landing.
  if (!m_Jump) m_Jump = engine::Input::GetButtonDown("Jump") || engine::Input::GetKeyDown(engine::Key::Space);
  bool grounded = Grounded();
  // m_PreviouslyGrounded starts out false, so the first grounded frame of all counts as a landing
  // too.
  if (!m_PreviouslyGrounded && grounded) {
    landBobTime_ = 0;
    PlayClip(m_LandSound);
    m_NextStep = m_StepCycle + 0.5f;
    m_MoveDir.y = 0;
    m_Jumping = false;
  }
  // Walking off an edge: drops the downward stick-to-ground speed, so the fall begins at 0 and not
  // at 10 units a second.
  if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
  m_PreviouslyGrounded = grounded;
  if (landBobTime_ >= 0) {
    landBobTime_ += engine::Time::deltaTime();
    if (landBobTime_ > landBobDuration) landBobTime_ = -1;
  }
}

void FirstPersonController::OnPhysicsStep() {
  if (!mover_) return;
  float step = engine::Time::deltaTime();
  float h = engine::Input::GetAxis("Horizontal"), v = engine::Input::GetAxis("Vertical");
  float speed = Speed();
  m_Input = {h, v};
  // Only inputs longer than 1 are shortened, which also keeps a zero vector away from normalize.
  // Here the result only tells ProgressStepCycle whether the stick is in use.
  if (glm::length(m_Input) > 1) m_Input = glm::normalize(m_Input);

  // Straight from the raw axes: no acceleration, and diagonals are not normalised.
  // The mirror of selfie mode reverses only the stick, never the fall.
  float fall = m_MoveDir.y;
  // With both axes at 1 and a speed of 9 this is (9, 0, 9), a ground speed of about 12.7.
  engine::Vec3 local = engine::Vec3{speed * h, 0, speed * v} * inverseDirection;
  m_MoveDir = transform().rotation() * local;
  // The assignment above replaced y as well; without putting it back, gravity could not add up
  // over the steps.
  m_MoveDir.y = fall;

  if (Grounded()) {
    // Set afresh in each grounded step, so it does not grow while standing. The jump comes after
    // it because it has to overwrite this value.
    m_MoveDir.y = -m_StickToGroundForce;
    if (m_Jump) {
      m_MoveDir.y = m_JumpSpeed;
      PlayClip(m_JumpSound);
      m_Jump = false;
      m_Jumping = true;
    }
  } else {
    // step turns the acceleration into speed here, and speed into distance in the Move call below.
    m_MoveDir += engine::Physics::gravity() * m_GravityMultiplier * step;
  }
  m_CollisionFlags = mover_->Move(m_MoveDir * step);
  ProgressStepCycle(speed, step);
  if (m_UseHeadBob) UpdateCameraPosition(speed);
}

// Running at 9 with the default 0.7 adds 9 + 6.3 = 15.3 a second, so an interval of 5 gives a
// footstep about every third of a second; a walk at 5 adds 10, one every half second.
void FirstPersonController::ProgressStepCycle(float speed, float step) {
  float capsuleSpeed = glm::length(mover_->velocity);
  if (capsuleSpeed > 0 && (m_Input.x != 0 || m_Input.y != 0))
    m_StepCycle += (capsuleSpeed + speed * (m_IsWalking ? 1 : m_RunstepLenghten)) * step;
  if (m_StepCycle <= m_NextStep) return;
  // Moves on in the air as well, so footsteps that fall due there are dropped, not played late.
  m_NextStep = m_StepCycle + m_StepInterval;
  if (Grounded()) PlayFootstep();
}

void FirstPersonController::PlayFootstep() {
  // Swapping the clip played to the front keeps it from sounding twice in a row.
  if (m_FootstepSounds.size() < 2) return;
  // Index 0 holds the clip played last, so the draw starts at 1. That takes two clips; with fewer,
  // no footstep sounds.
  int n = engine::Random::Int(1, static_cast<int>(m_FootstepSounds.size()) - 1);
  PlayClip(m_FootstepSounds[n]);
  std::swap(m_FootstepSounds[n], m_FootstepSounds[0]);
}

// Half a sine wave: with the defaults the dip is 0 at landing, the full 0.12 after 0.15 seconds
// and 0 again at 0.3.
float FirstPersonController::LandingOffset() const {
  if (landBobTime_ < 0 || landBobDuration <= 0) return 0;
  return landBobAmount * std::sin(landBobTime_ / landBobDuration * 3.14159265f);
}

void FirstPersonController::UpdateCameraPosition(float speed) {
  if (!m_Camera) return;
  engine::Transform& cam = m_Camera->transform();
  float capsuleSpeed = glm::length(mover_->velocity);
  if (capsuleSpeed > 0 && Grounded()) {
    bobCycle_ += (capsuleSpeed + speed * (m_IsWalking ? 1 : m_RunstepLenghten)) * engine::Time::deltaTime();
    // The phase grows by pi per step interval, so the camera rises once per step and sways to the
    // other side with the next. The lower bound prevents a division by zero.
    float phase = bobCycle_ / std::max(m_StepInterval, 0.01f) * 3.14159265f;
    engine::Vec3 bob = m_OriginalCameraPosition;
    bob.x += headBobRangeX * std::sin(phase);
    bob.y += headBobRangeY * std::fabs(std::cos(phase)) - LandingOffset();
    cam.SetLocalPosition(bob);
  } else {
    // Standing or airborne, the camera keeps its sideways offset; only its height returns to rest,
    // less the landing dip.
    engine::Vec3 p = cam.localPosition();
    p.y = m_OriginalCameraPosition.y - LandingOffset();
    cam.SetLocalPosition(p);
  }
}

void FirstPersonController::PlayClip(const Clip& clip) {
  if (clip && m_AudioSource) m_AudioSource->PlayOneShot(clip);
}

void FirstPersonController::OnCapsuleHit(const engine::CapsuleHit& hit) {
  // Standing on a body must not shove it away.
  if (m_CollisionFlags == engine::CollisionFlags::Below) return;
  engine::RigidBody* body = hit.rigidbody;
  if (!body || body->isKinematic) return;
  // A parked vehicle is no loose body: walking into it must not shove it out of its place.
  if (hit.collider && (hit.collider->CompareTag(tags::kCar) || hit.collider->CompareTag(tags::kWheel))) return;
  // The velocity of the move under way: the capsule's own reads near zero
  // once the body blocks it, and the crate would never budge.
  body->AddForceAtPosition(m_MoveDir * 0.1f, hit.point, engine::ForceMode::Impulse);
}

}  // namespace game
