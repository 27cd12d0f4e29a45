#pragma once
// Streams the town's districts: every second each named sub-scene is added
// when the player is closer than its radius to its point, and unloaded
// otherwise. Until the town has a player, the main camera stands in for it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AsyncOperation;
}

namespace game {

class MySceneManager : public engine::Behaviour {
  ENGINE_CLASS(MySceneManager, engine::Behaviour)

 public:
  static constexpr float kPeriod = 1;

  std::vector<std::string> sceneNames;
  std::vector<int> distance;
  std::vector<engine::Ref<engine::SceneObject>> scenePositions;

  /// One streaming pass over every sub-scene.
  void ManageScenes();

 protected:
  void OnStart() override;

 private:
  /// Where distances are measured from: the player, else the main camera.
  static std::optional<engine::Vec3> StreamingOrigin();
  void Stream(size_t i, engine::Vec3 origin);

  // The last request for each sub-scene; a new one waits until it is done.
  std::vector<std::shared_ptr<engine::AsyncOperation>> requests_;
};

}  // namespace game
