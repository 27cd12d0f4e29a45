#include "game/controls/MobileInputGet.h"

namespace game {

ENGINE_REGISTER(MobileInputGet) {}

}  // namespace game
