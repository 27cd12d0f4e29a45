#pragma once
// The real town, loaded once for all the tests of a suite with the game's
// own content loader: the town scene and every district of the build list,
// with physics, navigation (baked into a data folder of the suite's own) and
// visibility. The free camera is held over the middle of town, so every
// district stays loaded while tests run frames.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/BuildList.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/VisibilitySystem.h"
#include "game/controls/FreeCamera.h"

namespace game::test {

class TownTest : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 30;

  static void SetUpTestSuite() {
    engine::Log::SetStderr(false);
    engine::Random::Seed(7);
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-town-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    engine::Paths::SetDataDir(dataDir);
    world = std::make_unique<engine::World>();
    engine::SceneManager::Attach(*world);
    engine::PhysicsWorld::Attach(*world);
    engine::VisibilitySystem::Attach(*world);
    nav = &engine::NavMeshSystem::Attach(*world);

    engine::LogCapture log;
    town = engine::SceneManager::LoadNow("Town");
    for (const engine::BuildEntry& d : engine::BuildList::Current().subScenes())
      if (engine::Scene* s = engine::SceneManager::LoadNow(d.name, engine::LoadMode::Additive)) districts.push_back(s);
    for (const std::string& line : log.Lines())
      if (line.find("error") != std::string::npos || line.find(".json:") != std::string::npos) loadErrors.push_back(line);
    if (auto* camera = world->FindObjectOfType<FreeCamera>()) camera->SetEnabled(false);
    world->Frame(kFrame);  // bakes the navigation mesh
  }

  static void TearDownTestSuite() {
    engine::NavMeshSystem::Detach(*world);
    engine::SceneManager::Detach(*world);
    world.reset();
    districts.clear();
    loadErrors.clear();
    engine::Paths::SetDataDir("");
    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
  }

  /// Every live object of the town and its districts (not templates' originals).
  static std::vector<engine::SceneObject*> Objects() {
    std::vector<engine::SceneObject*> all;
    for (engine::SceneObject* o : world->AllObjects())
      if (!o->isPrototype() && o->Alive()) all.push_back(o);
    return all;
  }

  static std::vector<engine::SceneObject*> Children(const std::string& path) {
    std::vector<engine::SceneObject*> children;
    if (engine::SceneObject* parent = world->Find(path))
      for (engine::Transform* t : parent->transform().children()) children.push_back(&t->object());
    return children;
  }

  /// Runs frames for up to `seconds`, stopping once `done` holds.
  static bool RunUntil(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      world->Frame(kFrame);
      if (done()) return true;
    }
    return false;
  }

  static inline std::string dataDir;
  static inline std::unique_ptr<engine::World> world;
  static inline engine::NavMeshSystem* nav = nullptr;
  static inline engine::Scene* town = nullptr;
  static inline std::vector<engine::Scene*> districts;
  static inline std::vector<std::string> loadErrors;
};

}  // namespace game::test
