/*
 * Checks how the menu loads, applies and stores the player's settings, and how its backdrop turns
 * figures towards the camera. The settings tests prepare the device memory and the stored
 * preferences first, then open the menu, whose first frame spreads the values to the progress
 * object, the preferences, the engine's quality settings and the widgets. Later steps act through
 * the widgets or the menu's own methods and read the same places again. Device memory, quality
 * settings and preferences are process-wide, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/economy/ProgressManager.h"
#include "game/ui/MenuBackdrop.h"
#include "game/ui/MenuUI.h"

namespace game::test {
namespace {

// Anything a test wants the menu to find at start, such as memory size or stored keys, has to be
// set before OpenMenu, because that call already runs the menu's first frame.
class MenuSettingsTest : public ::testing::Test {
 protected:
  MenuSettingsTest() {
    engine::Log::SetStderr(false);
    // The running test's name is part of the file name, so two tests never share a store. Removing
    // any leftover before Load makes each test a first start.
    prefsFile = std::filesystem::path(::testing::TempDir()) /
                (std::string("menu_prefs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove(prefsFile);
    engine::Prefs::Load(prefsFile.string());
    // Made before any menu, so the progress object is there when the menu's first frame fills it.
    progress = world.CreateObject("DDOL")->AddComponent<ProgressManager>();
  }
  // These settings are static and outlive the world, so a value left here would leak into the next
  // test in the process.
  ~MenuSettingsTest() override {
    engine::DeviceInfo::SetMemoryMb(0);
    engine::QualitySettings::Reset();
    engine::Prefs::Reset();
    std::filesystem::remove(prefsFile);
  }

  /// The menu with its settings widgets, as content gives them.
  MenuUI* OpenMenu() {
    engine::SceneObject* o = world.CreateObject("Menu");
    auto* menu = o->AddComponent<MenuUI>();
    // The widgets are wired by hand before the frame below, since that frame is where the menu
    // reads the settings and sets the widgets to match.
    menu->qualitySelecter = &engine::RectTransform::Ensure(*world.CreateObject("Selecter"));
    menu->senSlider = world.CreateObject("Sensitivity")->AddComponent<engine::Slider>();
    menu->senSlider->minValue = 2;
    menu->senSlider->maxValue = 30;
    menu->ResSlider = world.CreateObject("Resolution")->AddComponent<engine::Slider>();
    // With whole numbers and a top of 2, the slider can only stand on the resolution options 0, 1
    // and 2.
    menu->ResSlider->maxValue = 2;
    menu->ResSlider->wholeNumbers = true;
    menu->shadowTGL = ToggleCalling(menu, &MenuUI::SetShadows);
    menu->fpsToggle = ToggleCalling(menu, &MenuUI::SetFPS);
    menu->SMKToggle = ToggleCalling(menu, &MenuUI::SetSlowMoKills);
    world.Frame(1 / 60.0f);
    return menu;
  }
  engine::Toggle* ToggleCalling(MenuUI* menu, void (MenuUI::*handler)()) {
    auto* toggle = world.CreateObject("Toggle")->AddComponent<engine::Toggle>();
    // Set before the listener is added and without notifying, so building the toggle cannot run a
    // settings handler.
    toggle->SetIsOnWithoutNotify(false);
    // The handlers take no argument, so the new state is dropped here and each handler has to find
    // it for itself.
    toggle->onValueChanged.AddListener([menu, handler](bool) { (menu->*handler)(); });
    return toggle;
  }

  std::filesystem::path prefsFile;
  engine::World world;
  ProgressManager* progress = nullptr;
};

TEST_F(MenuSettingsTest, AFirstStartWithThreeGigabytesTakesThePhoneDefaults) {
  engine::DeviceInfo::SetMemoryMb(3000);
  MenuUI* menu = OpenMenu();
  EXPECT_EQ(progress->qualityLevel, 2);
  EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, 1.0f);
  EXPECT_FLOAT_EQ(progress->sensitivity, 12.5f);
  EXPECT_FALSE(progress->shadowStatus);
  EXPECT_FALSE(progress->ShowFps);
  EXPECT_TRUE(progress->SMKs);
  EXPECT_EQ(engine::Prefs::GetInt("QT"), 2);
  EXPECT_EQ(engine::Prefs::GetInt("RES"), 2);
  // The fallback of -1 tells a stored 0 from a missing key: shadows off must really have been
  // written.
  EXPECT_EQ(engine::Prefs::GetInt("SHD", -1), 0);
  EXPECT_EQ(menu->qualitySelecter->anchoredPosition(), engine::Vec2(12, -68));
  // The engine's level is the menu's quality plus 5, here 2 + 5 = 7.
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 7);
  EXPECT_EQ(engine::QualitySettings::shadows, engine::ShadowQuality::Disable);
  EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(), 0.75f);  // option 2 on a 720-line screen
  EXPECT_FLOAT_EQ(menu->senSlider->value(), 12.5f);
  EXPECT_FLOAT_EQ(menu->ResSlider->value(), 2);
  EXPECT_FALSE(menu->shadowTGL->isOn());
  EXPECT_TRUE(menu->SMKToggle->isOn());
}

TEST_F(MenuSettingsTest, AFirstStartWithOneAndAHalfGigabytesTakesTheLowestQuality) {
  engine::DeviceInfo::SetMemoryMb(1500);
  MenuUI* menu = OpenMenu();
  EXPECT_EQ(progress->qualityLevel, 1);
  EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, 0.5f);
  // The marker moves along x with the quality (-187, 12 and 208 for 1, 2 and 3) while y stays at
  // -68.
  EXPECT_EQ(menu->qualitySelecter->anchoredPosition(), engine::Vec2(-187, -68));
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 6);
}

TEST_F(MenuSettingsTest, QualityThreeWithShadowsStoredOnGivesLevelEightWithHardShadows) {
  // Stored before the menu opens, so the shadow toggle starts on and the Press further down
  // switches it off.
  engine::Prefs::SetInt("SHD", 1);
  MenuUI* menu = OpenMenu();
  menu->SetQuality(3);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 8);
  EXPECT_EQ(engine::QualitySettings::shadows, engine::ShadowQuality::HardOnly);
  EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, 3.0f);
  EXPECT_EQ(menu->qualitySelecter->anchoredPosition(), engine::Vec2(208, -68));
  menu->shadowTGL->Press();  // the player switches them off: engine, store and progress follow
  EXPECT_EQ(engine::QualitySettings::shadows, engine::ShadowQuality::Disable);
  EXPECT_EQ(engine::Prefs::GetInt("SHD"), 0);
  EXPECT_FALSE(progress->shadowStatus);
  menu->SetQuality(7);  // no such quality: no draw distance, the lowest preset
  EXPECT_FLOAT_EQ(progress->drawDistanceMultiplyer, 0);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 8);  // 7 + 5 clamps to the top level
}

TEST_F(MenuSettingsTest, TheSlidersTakeEffectWhenThePanelClosesNotOnPlay) {
  MenuUI* menu = OpenMenu();
  menu->ShowSettings(true);
  // SetValue only moves the sliders. The checks after Play still find 12.5 and 2, and closing the
  // panel is what stores and applies 20 and 1.
  menu->senSlider->SetValue(20);
  menu->ResSlider->SetValue(1);
  menu->Play();
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("SNS"), 12.5f);
  EXPECT_FLOAT_EQ(progress->sensitivity, 12.5f);
  EXPECT_EQ(engine::Prefs::GetInt("RES"), 2);
  menu->ShowSettings(false);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("SNS"), 20);
  EXPECT_FLOAT_EQ(progress->sensitivity, 20);
  EXPECT_EQ(engine::Prefs::GetInt("RES"), 1);
  EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(), 0.5f);
}

TEST_F(MenuSettingsTest, TheResolutionOptionScalesAScreenCappedAtTenEightyLines) {
  const struct {
    int option;
    float height, scale;
  } cases[] = {{0, 720, 1}, {1, 720, 0.5f}, {2, 720, 0.75f}, {0, 2160, 0.5f}, {2, 1440, 0.5625f}, {9, 1080, 1}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(MenuUI::RenderScaleOf(c.option, c.height), c.scale) << c.option << " at " << c.height;
}

TEST_F(MenuSettingsTest, StoredSettingsWinOverTheDevicesDefaults) {
  // Every stored value below differs from what a first start would choose, so a default that
  // overrode the store would show.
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

namespace game::test {
namespace {

TEST(MenuBackdropTest, FiguresTurnUprightToFaceTheMenusCamera) {
  engine::Log::SetStderr(false);
  engine::World world;
  engine::SceneObject* menu = world.CreateObject("Menu");
  auto* backdrop = menu->AddComponent<MenuBackdrop>();
  engine::SceneObject* eye = world.CreateObject("Eye");
  eye->transform().SetParent(&menu->transform(), false);
  eye->transform().SetPosition({-6, 1.6f, 8});
  eye->AddComponent<engine::Camera>();
  engine::SceneObject* figure = world.CreateObject("Figure");
  // The figure starts pitched and rolled, so the test also shows that both tilts are removed and
  // not just the heading changed.
  figure->transform().SetEulerAngles({20, 0, 30});
  backdrop->faceCamera = {figure};
  world.Frame(1 / 60.0f);
  const engine::Vec3 forward = figure->transform().forward();
  // Seen from the figure at the origin, the camera lies 6 to the left and 8 ahead, 10 away on the
  // ground, which gives (-0.6, 0, 0.8). The camera's height of 1.6 must not tip the figure.
  EXPECT_NEAR(forward.x, -0.6f, 1e-4f);
  EXPECT_NEAR(forward.y, 0, 1e-4f);
  EXPECT_NEAR(forward.z, 0.8f, 1e-4f);
  // A roll about the forward axis would leave forward unchanged, so right and up are checked as
  // well.
  EXPECT_NEAR(figure->transform().right().y, 0, 1e-4f) << "standing upright";
  EXPECT_NEAR(figure->transform().up().y, 1, 1e-4f);
}

}  // namespace
}  // namespace game::test
