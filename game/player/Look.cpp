#include "game/player/Look.h"

namespace game {

ENGINE_REGISTER(Look) { type.Field("sensitivity", &Look::sensitivity); }

}  // namespace game
