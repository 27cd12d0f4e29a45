#include "game/ui/MenuBackdrop.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"

namespace game {

ENGINE_REGISTER(MenuBackdrop) { type.Field("district", &MenuBackdrop::district); }

void MenuBackdrop::OnStart() {
  if (district.empty() || engine::SceneManager::IsLoaded(district)) return;
  if (!engine::SceneManager::LoadSceneAsync(district, engine::LoadMode::Additive))
    engine::Log::Warning("the menu's backdrop ", district, " could not be loaded");
}

}  // namespace game
