#include "game/scenes/FirstLoad.h"

#include "game/core/GameManager.h"
#include "game/scenes/Loader.h"

namespace game {

ENGINE_REGISTER(FirstLoad) {}

void FirstLoad::OnStart() {
  GameManager* manager = GameManager::Instance;
  // Without a world manager there is nothing to count: still never leave the screen up.
  bool first = !manager || manager->firstLoad == 0;
  if (first && Loader::Instance) Loader::Instance->IsLoading = false;
  if (manager) ++manager->firstLoad;
}

}  // namespace game
