/*
 * Copies one input axis and the look-back value to the camera every physics step, and on request
 * toggles the camera's angle and tells the HUD.
 */
#include "game/controls/BasicCameraInput.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/controls/CameraControl.h"
#include "game/core/GameHud.h"

namespace game {

ENGINE_REGISTER(BasicCameraInput) {
  using Self = BasicCameraInput;
  type.Field("cam", &Self::cam)
      .Field("xInputAxis", &Self::xInputAxis)
      .Field("yInputAxis", &Self::yInputAxis)
      .Field("lookRot", &Self::lookRot)
      .Method("SetLookRotation", &Self::SetLookRotation)
      .Method("ChangeCameraAngle", &Self::ChangeCameraAngle);
}

void BasicCameraInput::OnStart() {
  if (!cam) cam = GetComponent<CameraControl>();
  if (!xInputAxis.empty()) engine::Input::RegisterAxis(xInputAxis);
}

void BasicCameraInput::SetLookRotation(bool lookBack) { lookRot = lookBack ? -1 : 0; }

void BasicCameraInput::ChangeCameraAngle() {
  // Looked up again so that a call made before OnStart also finds the camera.
  if (!cam) cam = GetComponent<CameraControl>();
  if (!cam) return;
  // Worked out before the angle changes, because the HUD needs the same answer afterwards: from
  // FirstPerson it is true, from Far false.
  bool toFar = cam->angle != CameraAngle::Far;
  cam->angle = toFar ? CameraAngle::Far : CameraAngle::FirstPerson;
  if (GameHud* hud = GameHud::Current()) hud->ShowBackViewButton(toFar);
}

void BasicCameraInput::OnPhysicsStep() {
  if (!cam || xInputAxis.empty() || yInputAxis.empty()) return;
  cam->xInput = engine::Input::GetAxis(xInputAxis);
  cam->yInput = lookRot;
}

}  // namespace game
