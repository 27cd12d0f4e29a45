#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/player/Look.h"

namespace game {

ENGINE_REGISTER(PlayerController) {
  using Self = PlayerController;
  type.Field("IsAiming", &Self::IsAiming)
      .Field("anim", &Self::anim)
      .Field("look", &Self::look)
      .Field("armRig", &Self::armRig)
      .Field("fpsCam", &Self::fpsCam)
      .Method("BlurCam", &Self::BlurCam)
      .Method("ResetFov", &Self::ResetFov)
      .Method("Grab", &Self::Grab)
      .Method("Drop", &Self::Drop);
}

void PlayerController::OnCreate() {
  anim = GetComponent<engine::Animator>();
  look = GetComponentInChildren<Look>(true);
  if (look) fpsCam = look->GetComponent<engine::Camera>();
}

void PlayerController::BlurCam(bool blur) {
  if (anim) anim->SetBool("ShowFx", blur);
}

void PlayerController::ResetFov() {
  if (armRig) {
    armRig->transform().SetLocalPosition(engine::Vec3(0));
    armRig->transform().SetLocalRotation(engine::math::Identity());
  }
  if (fpsCam) fpsCam->fieldOfView = 60;
  IsAiming = false;
}

void PlayerController::Grab() { engine::Log::Info("not built yet: PlayerController.Grab"); }

void PlayerController::Drop() { engine::Log::Info("not built yet: PlayerController.Drop"); }

}  // namespace game
