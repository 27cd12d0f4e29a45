#pragma once
// A world with the scene manager over a content folder of the test's own: the
// four numbered scenes (each a root object of its name) and any districts,
// and the boot object's loading screen and progress manager made in code.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/BuildList.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/ProgressManager.h"
#include "game/scenes/Loader.h"

namespace game::test {

class FlowTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Random::Seed(7);
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-flow-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::ContentRoot::Set(root);
    engine::SceneManager::Attach(world);
  }

  void TearDown() override {
    engine::SceneManager::Detach(world);
    engine::ContentRoot::Set(SANDTOWN_SOURCE_DIR "/content");
    engine::BuildList::Reload();
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path full = std::filesystem::path(root) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }

  /// Start, Boot, Menu and Town, each holding one root object of its name (with
  /// `components` for the town), and districts with the given names.
  void WriteScenes(const std::string& townComponents = "[]", const std::vector<std::string>& districts = {}) {
    std::string scenes, subScenes;
    for (const char* name : {"Start", "Boot", "Menu", "Town"}) {
      std::string components = std::string(name) == "Town" ? townComponents : "[]";
      Write(std::string("scenes/") + name + ".json",
            std::string(R"({"objects": [{"name": ")") + name + R"(", "components": )" + components + "}]}");
      scenes += std::string(scenes.empty() ? "" : ", ") + R"({"name": ")" + name + R"(", "file": "scenes/)" + name +
                ".json\"}";
    }
    for (const std::string& d : districts)
      subScenes += std::string(subScenes.empty() ? "" : ", ") + R"({"name": ")" + d + R"(", "file": "scenes/)" + d +
                   ".json\"}";
    Write("build.json", "{\"scenes\": [" + scenes + "], \"subScenes\": [" + subScenes + "]}");
    engine::BuildList::Reload();
  }

  /// The boot object made in code: a loading screen with its canvas group and
  /// music, and the progress manager, surviving scene loads.
  Loader* MakeBootObject() {
    engine::SceneObject* boot = world.CreateObject("Boot");
    world.DontDestroyOnLoad(*boot);
    engine::SceneObject* canvas = world.CreateObject("LoaderCanvas");
    canvas->transform().SetParent(&boot->transform(), false);
    canvas->AddComponent<engine::CanvasGroup>()->alpha = 0;
    boot->AddComponent<ProgressManager>();
    return boot->AddComponent<Loader>();
  }

  void Frame() { world.Frame(kFrame); }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) Frame();
  }
  std::string ActiveScene() const {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }

  std::string root;
  engine::World world;
};

}  // namespace game::test
