// The game's build list: the four numbered scenes exist and each loads cleanly.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace game::test {
namespace {

using namespace engine;

// The scenes load one after another in a single world, so a scene that loads only on its own, but
// not after the one before it, fails here too.
TEST(BuildListTest, TheBuildListHasTheFourScenesAndEachLoads) {
  Log::SetStderr(false);
  ContentRoot::Set(SANDTOWN_SOURCE_DIR "/content");
  World world;
  ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
  const char* names[] = {"Start", "Boot", "Menu", "Town"};
  // The loop number is passed as the scene's name, so "2" must load the same scene that
  // SceneNameAt(2) calls Menu.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(SceneManager::SceneNameAt(i), names[i]);
    Scene* scene = SceneManager::LoadNow(std::to_string(i));
    ASSERT_NE(scene, nullptr) << names[i];
  }
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Town");
  EXPECT_FALSE(SceneManager::IsLoaded("Menu"));
}

}  // namespace
}  // namespace game::test
