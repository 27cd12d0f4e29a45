/*
 * Makes the display weapon's three fields known to the engine by name.
 */
#include "game/economy/GunId.h"

namespace game {

ENGINE_REGISTER(GunId) {
  type.Field("id", &GunId::id).Field("price", &GunId::price).Field("bought", &GunId::bought);
}

}  // namespace game
