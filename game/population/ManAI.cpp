#include "game/population/ManAI.h"

#include "engine/core/Log.h"

namespace game {

ENGINE_REGISTER(ManAI) { type.Method("GetScared", &ManAI::GetScared); }

bool ManAI::GetScared() {
  engine::Log::Info("not built yet: ManAI.GetScared");
  return false;
}

}  // namespace game
