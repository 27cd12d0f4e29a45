/*
 * Sets one timer by method name on start; when it fires, the scene with index `nextScene` is
 * loaded.
 */
#include "game/scenes/StartScene.h"

#include "engine/content/SceneManager.h"

namespace game {

ENGINE_REGISTER(StartScene) {
  type.Field("delay", &StartScene::delay).Field("nextScene", &StartScene::nextScene).Method("LoadNext", &StartScene::LoadNext);
}

void StartScene::OnStart() { Invoke("LoadNext", delay); }

void StartScene::LoadNext() { engine::SceneManager::LoadScene(nextScene); }

}  // namespace game
