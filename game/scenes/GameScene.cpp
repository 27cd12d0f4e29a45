#include "game/scenes/GameScene.h"

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/scenes/DDOL.h"
#include "game/scenes/Loader.h"

namespace game {

ENGINE_REGISTER(GameScene) { type.Field("bootTemplate", &GameScene::bootTemplate); }

void GameScene::OnCreate() {
  if (!Loader::Instance) MakeBootObject();
}

// A desktop build has no start-up panel or on-screen log of a publisher to hide.
void GameScene::OnStart() {}

void GameScene::MakeBootObject() const {
  engine::TemplateRef boot = engine::Template::Load(bootTemplate);
  engine::SceneObject* copy = boot ? boot->Instantiate() : nullptr;
  if (!copy) return;
  // We are in the town already: the boot object must not go on to the menu.
  if (DDOL* ddol = copy->GetComponent<DDOL>()) ddol->CancelInvoke("LoadGame");
  engine::Log::Info("the town started on its own: made the boot object from ", bootTemplate);
}

}  // namespace game
