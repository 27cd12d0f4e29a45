/*
 * Checks the road from a scene load to the menu or the town, and that one boot object comes along
 * whichever scene is opened first. The tests write scenes and the boot template into the fixture's
 * temporary folder before loading, since loading reads them from there, then step frames and look
 * at the active scene's name and at the Instance pointers of Loader and ProgressManager. The last
 * test runs on the real content instead.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/platform/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/scenes/DDOL.h"
#include "game/ui/TipsMgr.h"

namespace game::test {
namespace {

using engine::SceneManager;

constexpr const char* kBootTemplate = R"({"name": "DDOL", "components": [
  {"type": "DDOL", "d": 1}, {"type": "ProgressManager"}, {"type": "Loader"}],
  "children": [{"name": "Canvas", "components": [{"type": "CanvasGroup", "alpha": 0}]}]})";

TEST_F(FlowTest, BootObjectSurvivesAndOpensTheMenuAfterItsDelay) {
  WriteScenes();
  Write("templates/boot/ddol.json", kBootTemplate);
  Write("scenes/Boot.json", R"({"objects": [{"template": "templates/boot/ddol.json"}]})");
  ASSERT_TRUE(SceneManager::LoadNow("Boot"));
  ASSERT_TRUE(Loader::Instance);
  // The address is kept so that the check after the scene change proves the same object lived on,
  // not that a second one took its place.
  engine::SceneObject* boot = &Loader::Instance->object();
  EXPECT_TRUE(boot->scene()->isPersistent());
  // At 60 frames a second this is 54 frames, and the next run adds 12, so the change of scene must
  // fall between 0.9 s and 1.1 s.
  Run(0.9f);
  EXPECT_EQ(ActiveScene(), "Boot");
  Run(0.2f);
  EXPECT_EQ(ActiveScene(), "Menu");
  EXPECT_EQ(&Loader::Instance->object(), boot);
  EXPECT_TRUE(ProgressManager::Instance);
  EXPECT_FALSE(Loader::Instance->IsLoading);  // the menu is entered without the loading screen
  Run(2);
  EXPECT_EQ(ActiveScene(), "Menu");  // once only
}

TEST_F(FlowTest, TownStartedOnItsOwnMakesOneBootObjectAndStaysInTheTown) {
  WriteScenes(R"([{"type": "GameScene"}])");
  Write("templates/boot/ddol.json", kBootTemplate);
  ASSERT_TRUE(SceneManager::LoadNow("Town"));
  // The Boot scene is not loaded here, so the boot object has to come from the template, and it
  // must be there before the first frame has run.
  ASSERT_TRUE(Loader::Instance);
  ASSERT_TRUE(ProgressManager::Instance);
  EXPECT_TRUE(Loader::Instance->object().scene()->isPersistent());
  // Longer than the 1.1 s in which the boot object opened the menu in the test above, so a stray
  // jump to the menu would show.
  Run(1.5f);
  EXPECT_EQ(ActiveScene(), "Town");

  ProgressManager::Instance->Restart();  // the town again: the boot object is there now
  Run(0.2f);
  EXPECT_EQ(ActiveScene(), "Town");
  EXPECT_EQ(world.FindObjectsOfType<DDOL>().size(), 1u);
  Run(1.5f);
  EXPECT_EQ(ActiveScene(), "Town");
}

TEST_F(FlowTest, TownStartedOnItsOwnDrawsShadowsOnlyWhenTheStoredSettingSays) {
  engine::Prefs::Load(root + "/prefs.json");
  engine::Prefs::SetInt(MyPlayerPrefs::Shadow, 0);  // the settings' box unchecked
  // The live value and the stored one disagree before the load, so finding Disable afterwards
  // shows that the setting was read.
  engine::QualitySettings::shadows = engine::ShadowQuality::HardOnly;
  WriteScenes(R"([{"type": "GameScene"}])");
  Write("templates/boot/ddol.json", kBootTemplate);
  ASSERT_TRUE(SceneManager::LoadNow("Town"));
  EXPECT_EQ(engine::QualitySettings::shadows, engine::ShadowQuality::Disable);
  ASSERT_TRUE(ProgressManager::Instance);
  EXPECT_FALSE(ProgressManager::Instance->shadowStatus);
  // This value is static and outlives the test's world, so it is not left at Disable for the tests
  // that follow.
  engine::QualitySettings::shadows = engine::ShadowQuality::HardOnly;
}

TEST_F(FlowTest, TownStartedOnItsOwnWithoutABootTemplateStillOpens) {
  WriteScenes(R"([{"type": "GameScene"}])");  // and no templates/boot/ddol.json
  ASSERT_TRUE(SceneManager::LoadNow("Town"));
  EXPECT_FALSE(Loader::Instance);
  Run(0.2f);
  EXPECT_EQ(ActiveScene(), "Town");
}

TEST_F(FlowTest, MenuStartedOnItsOwnMakesTheBootObjectAndItsPlayLoadsTheTown) {
  WriteScenes();
  // Must come after WriteScenes, which writes a Menu.json with no components and would overwrite
  // this one.
  Write("scenes/Menu.json", R"({"objects": [{"name": "Menu", "components": [{"type": "GameScene"}]}]})");
  Write("templates/boot/ddol.json", kBootTemplate);
  ASSERT_TRUE(SceneManager::LoadNow("Menu"));
  ASSERT_TRUE(Loader::Instance);
  ASSERT_TRUE(ProgressManager::Instance);
  Run(1.5f);
  EXPECT_EQ(ActiveScene(), "Menu") << "the boot object does not load the menu again";
  ProgressManager::Instance->LoadGameScene();  // the menu's play button, with its 2 s of loading screen
  Run(2.5f);
  EXPECT_EQ(ActiveScene(), "Town");
  EXPECT_EQ(world.FindObjectsOfType<DDOL>().size(), 1u);
}

// The real start, boot and menu scenes: the road up to the menu's play button.
TEST_F(FlowTest, RealScenesLeadFromLaunchToTheMenuAndItsPlayButton) {
  engine::ContentRoot::Set(SANDTOWN_SOURCE_DIR "/content");
  // The list is read again once the root has moved, or it would still describe the earlier folder.
  engine::BuildList::Reload();
  ASSERT_TRUE(SceneManager::LoadNow("0"));
  Run(0.6f);
  ASSERT_EQ(ActiveScene(), "Boot");
  Loader* loader = Loader::Instance;
  ASSERT_TRUE(loader);
  EXPECT_TRUE(loader->group);
  EXPECT_TRUE(loader->aud);
  EXPECT_EQ(loader->backgrounds.size(), 3u);
  EXPECT_EQ(loader->vorns.size(), 3u);
  EXPECT_TRUE(loader->loadingIcon);
  ASSERT_TRUE(TipsMgr::instance && TipsMgr::instance->Tips);
  EXPECT_FALSE(TipsMgr::instance->Tips->object().activeSelf());

  loader->IsLoading = true;  // as if the menu were entered behind the loading screen
  Run(1.1f);
  ASSERT_EQ(ActiveScene(), "Menu");
  EXPECT_FALSE(loader->IsLoading);  // the menu clears it before its first frame
  engine::SceneObject* play = world.Find("/Menu/Play");
  ASSERT_NE(play, nullptr);
  play->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(loader->IsLoading);
  // 114 frames, just short of the 2 s loading screen, so the test ends before the real town is
  // loaded.
  Run(1.9f);
  EXPECT_EQ(ActiveScene(), "Menu");
}

}  // namespace
}  // namespace game::test
