#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Paths.h"
#include "game/fx/FxManager.h"
#include "game/scenes/FlowFixture.h"

namespace game::test {
namespace {

// Counts the towns built, so a reload shows.
class TownProbe : public engine::Behaviour {
  ENGINE_CLASS(TownProbe, engine::Behaviour)

 public:
  // Static, so the count outlives the probes that go with their scene; SetUp sets it back to zero
  // for each test.
  static inline int made = 0;

 protected:
  void OnCreate() override { ++made; }
};
ENGINE_REGISTER(TownProbe) {}

class ProgressTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    TownProbe::made = 0;
    WriteScenes(R"([{"type": "TownProbe"}])");
    loader = MakeBootObject();
    progress = ProgressManager::Instance;
  }
  Loader* loader = nullptr;
  ProgressManager* progress = nullptr;
};

TEST_F(ProgressTest, RestartCountsTheDeathAndReloadsTheTownOnceWithTimeRunning) {
  ASSERT_TRUE(engine::SceneManager::LoadNow("Town"));
  ASSERT_EQ(TownProbe::made, 1);
  engine::Time::SetTimeScale(0.2f);  // died in slow motion
  engine::LogCapture log;
  progress->Restart();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(log.Contains("Deaths: 1"));
  EXPECT_TRUE(loader->IsLoading);
  Frame();
  // IsLoading is still set, so the death is added but the town count below rises by just one.
  progress->Restart();  // during the reload: counted, but no second load
  EXPECT_TRUE(log.Contains("Deaths: 2"));
  Run(0.2f);
  EXPECT_EQ(TownProbe::made, 2);
  loader->IsLoading = false;  // the new town's first FirstLoad
  // A full second gives a wrongly queued reload time to appear as a third town.
  Run(1);
  EXPECT_EQ(TownProbe::made, 2);
  progress->Restart();
  EXPECT_TRUE(log.Contains("Deaths: 3"));
  Run(0.2f);
  EXPECT_EQ(TownProbe::made, 3);
  EXPECT_EQ(progress->deaths, 3);
}

// Every death comes in slow motion, which shortens the physics step too; a
// restart that kept the short step would shorten it again at each death, until
// the physics steps crawl.
TEST_F(ProgressTest, RestartEndsTheDeathsSlowMotionStepAndAll) {
  FxManager* fx = world.CreateObject("Fx")->AddComponent<FxManager>();
  for (int death = 1; death <= 3; ++death) {
    SCOPED_TRACE(death);
    fx->SLowMo(0.33f);
    progress->Restart();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(world.timeControl().holdCount(), 0u);
  }
}

TEST_F(ProgressTest, PlayAndBackToTheMenuGoThroughTheLoadingScreenAfterTwoSeconds) {
  struct Case {
    const char* from;
    bool play;
    const char* to;
  };
  for (Case c : {Case{"Menu", true, "Town"}, Case{"Town", false, "Menu"}}) {
    ASSERT_TRUE(engine::SceneManager::LoadNow(c.from));
    loader->IsLoading = false;
    if (c.play) {
      progress->LoadGameScene();
    } else {
      progress->LoadMenuScene();
    }
    EXPECT_TRUE(loader->IsLoading);
    // The waits lie on both sides of the two seconds: nothing has changed at 1.9, and the new
    // scene is active at 2.1.
    Run(1.9f);
    EXPECT_EQ(ActiveScene(), c.from);
    Run(0.2f);
    EXPECT_EQ(ActiveScene(), c.to);
  }
}

TEST_F(ProgressTest, ReportsTheCassetteAndGunPurchases) {
  // Set before reporting, so that the events are written under the test's own folder.
  engine::Paths::SetDataDir(root + "/data");
  progress->ReportGunPurchase("R");
  progress->ReportFoundCassette();
  std::ifstream in(engine::Analytics::FilePath());
  std::stringstream events;
  events << in.rdbuf();
  // The quotes belong to the search text, so the whole event name must match, not just a part of a
  // longer one.
  EXPECT_NE(events.str().find("\"Bought Gun: R\""), std::string::npos) << events.str();
  EXPECT_NE(events.str().find("\"Cassette Found\""), std::string::npos) << events.str();
}

}  // namespace
}  // namespace game::test
