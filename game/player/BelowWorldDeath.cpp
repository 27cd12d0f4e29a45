#include "game/player/BelowWorldDeath.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassBinder.h"
#include "game/player/PlayerController.h"

namespace game {

ENGINE_REGISTER(BelowWorldDeath) { type.Field("lowestHeight", &BelowWorldDeath::lowestHeight); }

void BelowWorldDeath::OnPhysicsStep() {
  if (transform().position().y >= lowestHeight) return;
  PlayerController* player = GetComponent<PlayerController>();
  if (!player || !player->IsAlive) return;
  engine::Log::Info("fell out of the world at ", transform().position().x, " ", transform().position().z);
  // All that is left, so the bar empties and the death is the usual one.
  player->TakeDamage(player->health);
}

}  // namespace game
