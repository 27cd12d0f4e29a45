#include "game/controls/CameraSmoothFollow.h"

namespace game {

ENGINE_REGISTER(CameraSmoothFollow) {}

}  // namespace game
