/*
 * Keeps the root object of its hierarchy through scene changes and loads the menu scene after a
 * delay of d seconds.
 */
#include "game/scenes/DDOL.h"

#include "engine/content/SceneManager.h"
#include "engine/core/World.h"

namespace game {

ENGINE_REGISTER(DDOL) { type.Field("d", &DDOL::d).Method("LoadGame", &DDOL::LoadGame); }

void DDOL::OnCreate() {
  world().DontDestroyOnLoad(transform().root().object());
  Invoke("LoadGame", static_cast<float>(d));
}

void DDOL::LoadGame() { engine::SceneManager::LoadScene(kMenuScene); }

}  // namespace game
