#pragma once
// A world with navigation, a fresh data folder for the tile cache, small coarse
// tiles so that baking stays quick, and helpers to build ground, obstacles and
// agents and to run frames.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/Paths.h"

namespace engine::test {

class NavTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30;

  void SetUp() override {
    Log::SetStderr(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "sandtown-nav-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    Paths::SetDataDir(root);
    settings.tileSize = 64;  // 19.2 m tiles
    nav = &NavMeshSystem::Attach(world);
    nav->SetBuildSettings(settings);
    nav->SetBakeOptions({.useCache = true, .threads = 1});
  }

  void TearDown() override {
    NavMeshSystem::Detach(world);
    Paths::SetDataDir("");
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }

  /// A box piece with its top at `top`, spanning x0..x1 and z0..z1.
  SceneObject* Slab(float x0, float z0, float x1, float z1, float top, NavArea area = NavArea::Walkable,
                    Scene* scene = nullptr) {
    return Box({(x0 + x1) / 2, top - 0.5f, (z0 + z1) / 2}, {x1 - x0, 1, z1 - z0}, area, true, scene);
  }
  /// An obstacle two metres high standing on y = 0.
  SceneObject* Wall(float x0, float z0, float x1, float z1) {
    return Box({(x0 + x1) / 2, 1, (z0 + z1) / 2}, {x1 - x0, 2, z1 - z0}, NavArea::Walkable, false, nullptr);
  }
  SceneObject* Box(Vec3 position, Vec3 size, NavArea area, bool walkable, Scene* scene) {
    SceneObject* o = world.CreateObject("piece", scene);
    o->transform().SetPosition(position);
    auto* g = o->AddComponent<NavGeometry>();
    g->size = size;
    g->area = area;
    g->walkable = walkable;
    return o;
  }

  NavAgent* Agent(Vec3 position, int areaMask = kNavAllAreas) {
    SceneObject* o = world.CreateObject("agent");
    o->transform().SetPosition(position);
    auto* agent = o->AddComponent<NavAgent>();
    agent->areaMask = areaMask;
    return agent;
  }

  /// Runs frames for up to `seconds`, stopping early once `done` holds.
  bool RunUntil(float seconds, const std::function<bool()>& done, const std::function<void()>& each = {}) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      world.Frame(kFrame);
      if (each) each();
      if (done && done()) return true;
    }
    return false;
  }
  void Run(float seconds) { RunUntil(seconds, nullptr); }

  static bool Arrived(const NavAgent& a) { return !a.pathPending() && a.remainingDistance() < 1; }

  std::string root;
  World world;
  NavMeshSystem* nav = nullptr;
  NavBuildSettings settings;
};

}  // namespace engine::test
