#include "game/controls/BasicCameraInput.h"

namespace game {

ENGINE_REGISTER(BasicCameraInput) {
  type.Field("lookRot", &BasicCameraInput::lookRot).Method("SetLookRotation", &BasicCameraInput::SetLookRotation);
}

void BasicCameraInput::SetLookRotation(bool lookBack) { lookRot = lookBack ? -1 : 0; }

}  // namespace game
