#include "apps/sandtown/Demo.h"

#include <string>

#include "engine/console/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"

namespace sandtown {

using engine::SceneManager;

void Demo::Update() {
  if (done_ || console_.Busy()) return;
  if (next_ < 0 || loading_) return Enter();
  if (next_ >= SceneManager::sceneCountInBuildSettings()) {
    done_ = true;
    return;
  }
  console_.Submit("scene " + std::to_string(next_), "demo");
  loading_ = true;
}

// The scene just loaded (or the start scene) is live: print it and let it run.
void Demo::Enter() {
  engine::Scene* scene = SceneManager::GetActiveScene();
  int expected = next_;
  loading_ = false;
  if (!scene || (expected >= 0 && scene->buildIndex() != expected)) {
    done_ = true;  // the load failed; the console has said why
    return;
  }
  console_.Print("scene " + std::to_string(scene->buildIndex()) + " " + scene->name());
  // A named sub-scene as the start has no place in the list to go on from.
  next_ = scene->buildIndex() < 0 ? SceneManager::sceneCountInBuildSettings() : scene->buildIndex() + 1;
  console_.Submit("frames " + std::to_string(kFramesPerScene), "demo");
}

}  // namespace sandtown
