/*
 * Copies two named input axes into the camera control on each physics step.
 */
#include "game/controls/BasicCameraInput1.h"

#include "engine/input/Input.h"
#include "game/controls/CameraControl.h"

namespace game {

ENGINE_REGISTER(BasicCameraInput1) {
  using Self = BasicCameraInput1;
  type.Field("cam", &Self::cam).Field("xInputAxis", &Self::xInputAxis).Field("yInputAxis", &Self::yInputAxis);
}

void BasicCameraInput1::OnStart() {
  if (!cam) cam = GetComponent<CameraControl>();
}

void BasicCameraInput1::OnPhysicsStep() {
  // If either name is empty, neither value is written and the camera keeps its last input.
  if (!cam || xInputAxis.empty() || yInputAxis.empty()) return;
  cam->xInput = engine::Input::GetAxis(xInputAxis);
  cam->yInput = engine::Input::GetAxis(yInputAxis);
}

}  // namespace game
