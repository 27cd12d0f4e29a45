/*
 * Chooses a hat once at start, then poses the head and right arm anew each late frame from their
 * targets. Each pose is skipped when its bone or target is missing.
 */
#include "game/activities/Selfie.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game {

ENGINE_REGISTER(Selfie) {
  using Self = Selfie;
  type.Field("anim", &Self::anim)
      .Field("rightArm", &Self::rightArm)
      .Field("head", &Self::head)
      .Field("handTarget", &Self::handTarget)
      .Field("headTargetCam", &Self::headTargetCam)
      .Field("headware", &Self::headware)
      .Method("WearRandomHat", &Self::WearRandomHat);
}

void Selfie::OnStart() {
  anim = GetComponent<engine::Animator>();
  WearRandomHat();
}

void Selfie::WearRandomHat() {
  if (headware.empty()) return;
  // Only switches a hat on, so it relies on the others being off already.
  const ObjectRef& hat = engine::Random::Element(headware);
  if (hat) hat->SetActive(true);
}

// After animation, so the pose it sets wins over the animated one.
void Selfie::OnLateFrame() {
  if (head && headTargetCam) head->transform().LookAt(headTargetCam->transform());
  if (rightArm && handTarget) {
    rightArm->transform().LookAt(handTarget->transform());
    // LookAt points the forward axis at the target; this quarter turn then brings the arm's y axis
    // onto that line. It must come second, as LookAt replaces the rotation.
    rightArm->transform().Rotate(engine::Vec3(1, 0, 0), 90);
  }
  if (anim) anim->SetFloat("walk", engine::Input::GetAxis("Vertical"));
}

}  // namespace game
