#include "game/combat/Shooter.h"

namespace game {

ENGINE_REGISTER(Shooter) {}

}  // namespace game
