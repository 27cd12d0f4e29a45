#include "game/controls/CameraControl.h"

namespace game {

ENGINE_REGISTER(CameraControl) {}

}  // namespace game
