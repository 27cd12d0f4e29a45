#include "game/population/ManAI.h"

#include "engine/core/Log.h"

namespace game {

ENGINE_REGISTER(ManAI) {
  type.Method("GetScared", &ManAI::GetScared).Method("TakeDamage", &ManAI::TakeDamage);
}

bool ManAI::GetScared() {
  engine::Log::Info("not built yet: ManAI.GetScared");
  return false;
}

void ManAI::TakeDamage(int, engine::Vec3, bool) { engine::Log::Info("not built yet: ManAI.TakeDamage"); }

}  // namespace game
