/*
 * Drives the rewarded video service by hand through AdService::Update, so no test waits in real
 * time. A request starts a countdown, Update takes game time off it, and the callback gets the
 * answer once. The service is shared static state that the fixture resets before each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "PlatformFixture.h"

namespace engine::test {
namespace {

class AdServiceTest : public PlatformTest {
 protected:
  void Show() {
    AdService::ShowRewardedVideo([this](bool granted) {
      ++calls;
      result = granted;
    });
  }
  int calls = 0;
  // Stays empty until the callback runs, so no answer and a refusal can be told apart.
  std::optional<bool> result;
};

TEST_F(AdServiceTest, GrantsOrRefusesOnlyAfterTheDelayInGameTime) {
  for (bool grant : {true, false}) {
    SCOPED_TRACE(grant);
    calls = 0;
    AdService::Configure(2.0f, grant);
    Show();
    EXPECT_TRUE(AdService::IsShowing());
    // Only 1.5 + 0 + 0.5 = 2.0 counts. If the -5 were added, the last step would leave the total
    // at -3 and the callback would not run.
    AdService::Update(1.5f);
    AdService::Update(0.0f);
    AdService::Update(-5.0f);  // time never runs backwards
    EXPECT_EQ(calls, 0);
    AdService::Update(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, grant);
    EXPECT_FALSE(AdService::IsShowing());
    AdService::Update(10.0f);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(AdServiceTest, DefaultsToOneSecondAndGrant) {
  Show();
  AdService::Update(0.75f);
  EXPECT_EQ(calls, 0);
  AdService::Update(0.25f);
  EXPECT_EQ(result, true);
}

TEST_F(AdServiceTest, RemoteSettingsChooseWhenNotConfigured) {
  std::ofstream(RemoteSettings::FilePath()) << R"({"ad_delay": 0.25, "ad_grant": false})";
  // The file is written after the fixture's own reload, so its values take effect only through
  // this one.
  RemoteSettings::Reload();
  Show();
  AdService::Update(0.25f);
  EXPECT_EQ(result, false);
}

TEST_F(AdServiceTest, ZeroDelayStillAnswersFromTheNextUpdate) {
  AdService::Configure(0.0f, true);
  Show();
  // Even with no delay the callback does not run inside the request itself.
  EXPECT_EQ(calls, 0);
  AdService::Update(0.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(AdServiceTest, SecondRequestWhileShowingIsRefusedAndFirstGoesOn) {
  Show();
  // Starts as true, so finding false proves the refusal arrived at once, before any Update.
  bool secondGranted = true;
  AdService::ShowRewardedVideo([&](bool granted) { secondGranted = granted; });
  EXPECT_FALSE(secondGranted);
  AdService::Update(1.0f);
  EXPECT_EQ(result, true);
}

TEST_F(AdServiceTest, CallbackMayStartTheNextVideo) {
  int finished = 0;
  AdService::ShowRewardedVideo([&](bool) {
    ++finished;
    AdService::ShowRewardedVideo([&](bool) { ++finished; });
  });
  // The service must stop showing before it runs the callback, or the inner request would be
  // refused on the spot and finished would already be 2. The new video also needs its own full
  // second.
  AdService::Update(1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(AdService::IsShowing());
  AdService::Update(1.0f);
  EXPECT_EQ(finished, 2);
}

TEST_F(AdServiceTest, CancelDropsTheCallback) {
  Show();
  AdService::Cancel();
  AdService::Update(5.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(AdService::IsShowing());
}

}  // namespace
}  // namespace engine::test
