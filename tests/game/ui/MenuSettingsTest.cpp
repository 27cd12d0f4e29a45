#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "game/economy/ProgressManager.h"
#include "game/ui/MenuUI.h"

namespace game::test {
namespace {

class MenuSettingsTest : public ::testing::Test {
 protected:
  MenuSettingsTest() {
    engine::Log::SetStderr(false);
    prefsFile = std::filesystem::path(::testing::TempDir()) /
                (std::string("menu_prefs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove(prefsFile);
    engine::Prefs::Load(prefsFile.string());
    progress = world.CreateObject("DDOL")->AddComponent<ProgressManager>();
  }
  ~MenuSettingsTest() override {
    engine::DeviceInfo::SetMemoryMb(0);
    engine::Prefs::Reset();
    std::filesystem::remove(prefsFile);
  }

  void OpenMenu() {
    world.CreateObject("Menu")->AddComponent<MenuUI>();
    world.Frame(1 / 60.0f);
  }

  std::filesystem::path prefsFile;
  engine::World world;
  ProgressManager* progress = nullptr;
};

TEST_F(MenuSettingsTest, AFirstStartWithThreeGigabytesTakesThePhoneDefaults) {
  engine::DeviceInfo::SetMemoryMb(3000);
  OpenMenu();
  EXPECT_EQ(progress->qualityLevel, 2);
  EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, 1.0f);
  EXPECT_FLOAT_EQ(progress->sensitivity, 12.5f);
  EXPECT_FALSE(progress->shadowStatus);
  EXPECT_FALSE(progress->ShowFps);
  EXPECT_TRUE(progress->SMKs);
  EXPECT_EQ(engine::Prefs::GetInt("QT"), 2);
  EXPECT_EQ(engine::Prefs::GetInt("RES"), 2);
  EXPECT_EQ(engine::Prefs::GetInt("SHD", -1), 0);
}

TEST_F(MenuSettingsTest, StoredSettingsWinOverTheDevicesDefaults) {
  engine::DeviceInfo::SetMemoryMb(1000);
  engine::Prefs::SetInt("QT", 3);
  engine::Prefs::SetInt("SHD", 1);
  engine::Prefs::SetFloat("SNS", 20);
  engine::Prefs::SetInt("FPS", 1);
  engine::Prefs::SetInt("SMK", 0);
  OpenMenu();
  EXPECT_EQ(progress->qualityLevel, 3);
  EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, 3.0f);
  EXPECT_FLOAT_EQ(progress->sensitivity, 20);
  EXPECT_TRUE(progress->shadowStatus);
  EXPECT_TRUE(progress->ShowFps);
  EXPECT_FALSE(progress->SMKs);
}

}  // namespace
}  // namespace game::test
