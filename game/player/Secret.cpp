/*
 * On touching the trigger tagged as the television, switches on its first child, ends the player's
 * grab, removes its own object and reports the find.
 */
#include "game/player/Secret.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/economy/ProgressManager.h"
#include "game/player/PlayerController.h"

namespace game {

ENGINE_REGISTER(Secret) {}

void Secret::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& tv = other.object();
  if (!tv.CompareTag(tags::kTv)) return;
  if (tv.transform().childCount() > 0) tv.transform().GetChild(0)->object().SetActive(true);  // the picture
  // Comes before the destruction, so the grab is ended while the held body still exists.
  if (GameManager::Instance && GameManager::Instance->player) GameManager::Instance->player->Drop();
  engine::World::Current().Destroy(&object());
  if (ProgressManager::Instance) ProgressManager::Instance->ReportFoundCassette();
}

}  // namespace game
