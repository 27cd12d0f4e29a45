/*
 * Copies the touch-input holder's values into the vehicle controller on each physics step, then
 * applies the tilt and animates the rider. Both references can be set beforehand; FindParts fills
 * in whichever is missing, and methods that need them call it again. The reset methods write zeros
 * straight to the controller and leave the holder alone, so while this component runs, the next
 * step writes the holder's values over them.
 */
#include "game/controls/MobileInputGet.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/FollowAI.h"
#include "engine/vehicles/HoverEngine.h"
#include "engine/vehicles/TouchInput.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehicleEngine.h"
#include "engine/vehicles/Wheel.h"
#include "game/fx/AudioManager.h"

namespace game {

namespace {
// The rider's animation closes most of the gap to the pedals each update.
constexpr float kRiderDampTime = 0.8f;
constexpr float kRiderDampStep = 0.9f;
}  // namespace

ENGINE_REGISTER(MobileInputGet) {
  using Self = MobileInputGet;
  type.Field("vp", &Self::vp)
      .Field("setter", &Self::setter)
      .Field("flipFactor", &Self::flipFactor)
      .Field("useAccelerometer", &Self::useAccelerometer)
      .Field("man", &Self::man)
      .Field("firstPresonViewTarget", &Self::firstPresonViewTarget)
      .Field("manAnim", &Self::manAnim)
      .Field("pewChair", &Self::pewChair)
      .Field("backWheel", &Self::backWheel)
      .Method("ShowDriver", &Self::ShowDriver)
      .Method("ResetAccelerometerInput", &Self::ResetAccelerometerInput)
      .Method("ResetDriveInput", &Self::ResetDriveInput)
      .Method("Jump", &Self::Jump);
}

void MobileInputGet::OnStart() { FindParts(); }

void MobileInputGet::OnEnable() { RunEngineSound(true); }

void MobileInputGet::OnDisable() {
  if (!GetComponent<engine::FollowAI>()) RunEngineSound(false);
}

void MobileInputGet::RunEngineSound(bool on) {
  // Enabling can come before OnStart has looked for the controller, so it is looked up here too.
  if (!vp) FindParts();
  if (!vp) return;
  engine::AudioSource* sound = nullptr;
  if (engine::VehicleEngine* e = vp->Engine()) sound = e->engineSound.Get();
  // When a vehicle has both engines, the hover engine's source is the one used.
  if (engine::HoverEngine* h = vp->Hover()) sound = h->engineSound.Get();
  // A source already in the wanted state is left alone, so enabling again does not restart the
  // sound.
  if (!sound || sound->isPlaying() == on) return;
  if (on)
    sound->Play();
  else
    sound->Stop();
}

void MobileInputGet::FindParts() {
  if (!vp) vp = GetComponent<engine::VehicleController>();
  if (!setter) setter = engine::TouchInput::Current();
}

void MobileInputGet::OnPhysicsStep() {
  // The HUD's holder may come into the scene after this car.
  if (!setter || !vp) FindParts();
  if (!setter || !vp) return;
  engine::TouchInput& in = *setter;
  vp->SetAccelerate(in.accelerate);
  vp->SetBrake(in.brake);
  vp->SetEBrake(in.ebrake);
  vp->boost = in.boost;
  vp->SetSteer(in.steer);
  if (useAccelerometer) Tilt();
  AnimateRider();
}

void MobileInputGet::Tilt() {
  engine::Vec3 a = engine::Input::Acceleration();
  // With flipFactor 1, an acceleration of 0.3 in x gives yaw 0.3, and 0.3 in z gives pitch -0.3; a
  // factor of -1 reverses both.
  vp->SetYaw(a.x * flipFactor);
  vp->SetPitch(-a.z * flipFactor);
}

void MobileInputGet::AnimateRider() {
  // When pewChair is set, only its lean follows the boost, and manAnim gets no speed or steer. The
  // setter is used unchecked, as OnPhysicsStep returns before this call without one.
  if (pewChair) {
    pewChair->SetBool("Lean", setter->boost);
  } else if (manAnim && manAnim->controller) {
    manAnim->SetFloat("speed", setter->accelerate, kRiderDampTime, kRiderDampStep);
    manAnim->SetFloat("steer", setter->steer, kRiderDampTime, kRiderDampStep);
  }
}

void MobileInputGet::ShowDriver(bool show) {
  if (!man) return;
  man->SetActive(show);
  manAnim = man->GetComponentInChildren<engine::Animator>(true);
}

void MobileInputGet::ResetAccelerometerInput() {
  if (!vp) FindParts();
  if (!vp) return;
  vp->SetYaw(0);
  vp->SetPitch(0);
}

void MobileInputGet::ResetDriveInput() {
  if (!vp) FindParts();
  if (!vp) return;
  vp->SetSteer(0);
  vp->SetAccelerate(0);
}

void MobileInputGet::Jump() {
  if (!backWheel || !backWheel->grounded) return;
  if (!vp) FindParts();
  engine::RigidBody* body = vp ? vp->rigidBody.Get() : nullptr;
  if (!body) return;
  engine::Vec3 v = body->velocity;
  // The impulse also takes the sideways parts of the current velocity: at (10, 0, 5) it is (10,
  // 400, 5).
  body->AddForce({v.x, kJumpImpulse, v.z}, engine::ForceMode::Impulse);
  if (AudioManager* audio = AudioManager::Instance) audio->PlayGlobalAudio(audio->cycleJump);
}

}  // namespace game
