#include "game/population/AIManager.h"

#include "engine/core/Log.h"

namespace game {

ENGINE_REGISTER(AIManager) {
  type.Field("AlivePolice", &AIManager::AlivePolice)
      .Method("SpawnPoPos", &AIManager::SpawnPoPos)
      .Method("MinimizeDist", &AIManager::MinimizeDist)
      .Method("ResetDist", &AIManager::ResetDist);
}

void AIManager::OnCreate() { Instance = this; }

void AIManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AIManager::SpawnPoPos(int /*count*/) { engine::Log::Info("not built yet: AIManager.SpawnPoPos"); }

void AIManager::MinimizeDist() { engine::Log::Info("not built yet: AIManager.MinimizeDist"); }

void AIManager::ResetDist() { engine::Log::Info("not built yet: AIManager.ResetDist"); }

}  // namespace game
