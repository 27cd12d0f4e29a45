/*
 * Runs a repeating pass that compares each sub-scene's distance from one origin with its radius
 * and asks the engine to load or unload it. The three public lists are parallel: index i gives the
 * scene's name, radius and point, and `requests_` keeps its latest operation under the same index.
 */
#include "game/scenes/MySceneManager.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

using engine::SceneManager;

ENGINE_REGISTER(MySceneManager) {
  type.Field("sceneNames", &MySceneManager::sceneNames)
      .Field("distance", &MySceneManager::distance)
      .Field("scenePositions", &MySceneManager::scenePositions)
      .Method("ManageScenes", &MySceneManager::ManageScenes);
}

void MySceneManager::OnStart() { InvokeRepeating("ManageScenes", kPeriod, kPeriod); }

std::optional<engine::Vec3> MySceneManager::StreamingOrigin() {
  if (GameManager::Instance && GameManager::Instance->player)
    return GameManager::Instance->player->transform().position();
  if (engine::Camera* camera = engine::Camera::main()) return camera->transform().position();
  return std::nullopt;
}

void MySceneManager::ManageScenes() {
  std::optional<engine::Vec3> origin = StreamingOrigin();
  if (!origin) return;
  // Lists shorter than `distance` are an authoring slip: stream only what is complete.
  size_t count = std::min({distance.size(), sceneNames.size(), scenePositions.size()});
  // Only grows, so a pending operation keeps its slot even if the lists get shorter between
  // passes.
  requests_.resize(std::max(requests_.size(), count));
  for (size_t i = 0; i < count; ++i) Stream(i, *origin);
}

void MySceneManager::Stream(size_t i, engine::Vec3 origin) {
  // An entry without a point, or with a request still pending, is left for a later pass.
  if (!scenePositions[i] || (requests_[i] && !requests_[i]->isDone())) return;
  const std::string& name = sceneNames[i];
  float away = engine::math::Distance(origin, scenePositions[i]->transform().position());
  bool loaded = SceneManager::IsLoaded(name);
  // The radius itself counts as outside: with 150, a distance of 149.9 loads and 150.0 unloads.
  if (away < static_cast<float>(distance[i])) {
    if (!loaded) requests_[i] = SceneManager::LoadScene(name, engine::LoadMode::Additive);
  } else if (loaded) {
    requests_[i] = SceneManager::UnloadSceneAsync(name);
  }
}

}  // namespace game
