#include "game/scenes/GameScene.h"

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/economy/ProgressManager.h"
#include "game/scenes/DDOL.h"
#include "game/scenes/Loader.h"

namespace game {

ENGINE_REGISTER(GameScene) { type.Field("bootTemplate", &GameScene::bootTemplate); }

void GameScene::OnCreate() {
  if (Loader::Instance) return;
  MakeBootObject();
  ApplyStoredShadows();
}

void GameScene::ApplyStoredShadows() {
  const int memory = engine::DeviceInfo::MemoryMb();
  const bool on = engine::Prefs::GetInt(MyPlayerPrefs::Shadow, MyPlayerPrefs::ShadowDefault(memory)) == 1;
  engine::QualitySettings::shadows = on ? engine::ShadowQuality::HardOnly : engine::ShadowQuality::Disable;
  if (ProgressManager* progress = ProgressManager::Instance.Get()) progress->shadowStatus = on;
}

// The desktop build has no advertising framework whose loading panel and on-screen log need hiding.
void GameScene::OnStart() {}

void GameScene::MakeBootObject() const {
  engine::TemplateRef boot = engine::Template::Load(bootTemplate);
  engine::SceneObject* copy = boot ? boot->Instantiate() : nullptr;
  if (!copy) return;
  // This scene is open already: the boot object must not go on to the menu.
  if (DDOL* ddol = copy->GetComponent<DDOL>()) ddol->CancelInvoke("LoadGame");
  const engine::Scene* here = object().scene();
  engine::Log::Info("the ", here ? here->name() : std::string("game's"),
                    " scene started on its own: made the boot object from ", bootTemplate);
}

}  // namespace game
