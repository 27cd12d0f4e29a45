/*
 * Shows notices through TipsMgr and checks when the line disappears. A notice lasts two seconds of
 * game time, and its end hides whatever text is showing then. The fixture puts a hidden text line
 * under the manager's object, and Shown turns its state into one string, so a test can compare
 * visibility and text together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/ui/TipsMgr.h"

namespace game::test {
namespace {

class TipsMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::SceneObject* notice = world.CreateObject("Notice");
    engine::SceneObject* line = world.CreateObject("Tips");
    line->transform().SetParent(&notice->transform(), false);
    line->SetActive(false);
    tips = notice->AddComponent<TipsMgr>();
    tips->Tips = line->AddComponent<engine::Text>();
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) world.Frame(1.0f / 60);
  }
  std::string Shown() const { return tips->Tips->object().activeSelf() ? tips->Tips->text : "(hidden)"; }

  engine::World world;
  TipsMgr* tips = nullptr;
};

TEST_F(TipsMgrTest, TheFirstNoticesEndHidesALaterOneEarly) {
  EXPECT_EQ(TipsMgr::instance, tips);
  EXPECT_TRUE(tips->object().scene()->isPersistent());  // the line outlives scene loads
  tips->m_Showtips("您的金钱不足!");
  EXPECT_EQ(Shown(), "您的金钱不足!");
  Run(1);
  tips->m_Showtips("second");
  EXPECT_EQ(Shown(), "second");
  // Now 1.9 s after the first notice. The next 0.2 s crosses its two-second end.
  Run(0.9f);
  EXPECT_EQ(Shown(), "second");
  Run(0.2f);
  EXPECT_EQ(Shown(), "(hidden)");  // the first notice ended, after the second showed only 1 s
  EXPECT_EQ(tips->Tips->text, "");
  Run(1);
  EXPECT_EQ(Shown(), "(hidden)");
}

TEST_F(TipsMgrTest, ANoticeWaitsWhileTimeStandsStill) {
  engine::Time::SetTimeScale(0);
  tips->m_Showtips("paused");
  // Five seconds of frames use up none of the notice's time at scale 0. The full two seconds are
  // still to come, so it shows at 1.9 s and is gone at 2.1 s.
  Run(5);
  EXPECT_EQ(Shown(), "paused");
  engine::Time::SetTimeScale(1);
  Run(1.9f);
  EXPECT_EQ(Shown(), "paused");
  Run(0.2f);
  EXPECT_EQ(Shown(), "(hidden)");
}

}  // namespace
}  // namespace game::test
