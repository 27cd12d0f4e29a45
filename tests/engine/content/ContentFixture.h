#pragma once
// A fresh content folder and world for each test; files are written into the
// folder by the test, and the scene manager runs in the test's world.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Gadget.h"
#include "engine/content/Assets.h"
#include "engine/content/BuildList.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-content-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    ContentRoot::Set(root);
    Journal().clear();
    clipLoads = 0;
    Assets::Register<DummyClip>("dummy clip", [](const std::string& file, std::string& error) {
      std::ifstream in(file);
      if (!in) return error = "cannot be read", std::shared_ptr<DummyClip>();
      ++clipLoads;
      auto clip = std::make_shared<DummyClip>();
      std::getline(in, clip->text);
      return clip;
    });
    SceneManager::Attach(world);
  }

  void TearDown() override {
    SceneManager::Detach(world);
    ContentRoot::Set(SANDTOWN_SOURCE_DIR "/content");
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path full = std::filesystem::path(root) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full) << text;
  }

  /// Writes build.json: numbered scenes, then sub-scenes, as name and file.
  void WriteBuildList(const std::vector<std::pair<std::string, std::string>>& scenes,
                      const std::vector<std::pair<std::string, std::string>>& subScenes = {}) {
    auto list = [](const auto& entries) {
      std::string text;
      for (const auto& [name, file] : entries)
        text += std::string(text.empty() ? "" : ", ") + "{\"name\": \"" + name + "\", \"file\": \"" + file + "\"}";
      return "[" + text + "]";
    };
    Write("build.json", "{\"scenes\": " + list(scenes) + ", \"subScenes\": " + list(subScenes) + "}");
    BuildList::Reload();
  }

  /// Writes a scene file and makes it the only numbered scene, named `name`.
  void WriteScene(const std::string& name, const std::string& objects) {
    std::string file = "scenes/" + name + ".json";
    Write(file, "{\"objects\": " + objects + "}");
    WriteBuildList({{name, file}});
  }

  SceneObject* Find(const std::string& path) { return world.Find(path); }
  Gadget* GadgetAt(const std::string& path) {
    SceneObject* o = world.Find(path);
    return o ? o->GetComponent<Gadget>() : nullptr;
  }

  /// Scene objects that are not hidden originals.
  int LiveObjectCount() const {
    int n = 0;
    for (SceneObject* o : world.AllObjects()) n += o->isPrototype() ? 0 : 1;
    return n;
  }

  std::string root;
  World world;
  static inline int clipLoads = 0;  // files the dummy clip loader has read
};

}  // namespace engine::test
