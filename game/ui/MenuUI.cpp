#include "game/ui/MenuUI.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/economy/ProgressManager.h"
#include "game/scenes/Loader.h"

namespace game {

ENGINE_REGISTER(MenuUI) { type.Method("Play", &MenuUI::Play).Method("LoadSettings", &MenuUI::LoadSettings); }

void MenuUI::OnStart() {
  LoadSettings();
  engine::Time::SetTimeScale(1);
  if (Loader::Instance) Loader::Instance->IsLoading = false;
}

void MenuUI::Play() {
  if (ProgressManager::Instance) ProgressManager::Instance->LoadGameScene();
}

void MenuUI::LoadSettings() { engine::Log::Info("not built yet: MenuUI.LoadSettings"); }

}  // namespace game
