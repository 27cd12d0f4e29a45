#include <gtest/gtest.h>

#include "AnimTestKit.h"

namespace engine::test {
namespace {

using RateTest = AnimTest;

// Far from the focus, figures that ask for it advance every 2nd frame (every
// 4th beyond twice the radius), playing the time they skipped; others, near
// ones and everything without a focus play every frame.
TEST_F(RateTest, FarFiguresAdvanceLessOftenYetKeepTime) {
  auto ramp = Controller(R"({"layers": [{"states": [{"name": "Ramp", "clip": {"length": 100,
      "curves": [{"component": "EventProbe", "field": "level", "keys": [[0, 0], [100, 100]]}]}}]}]})");
  struct Case {
    const char* name;
    Vec3 at;
    bool lowRate;
    int advances;  // of 16 frames
  };
  const Case cases[] = {{"near", Vec3(10, 0, 0), true, 16},
                        {"far", Vec3(60, 0, 0), true, 8},
                        {"very far", Vec3(0, 0, 200), true, 4},
                        {"far, not asking", Vec3(60, 0, 0), false, 16}};
  std::vector<EventProbe*> probes;
  for (const Case& c : cases) {
    Animator* a = MakeAnimator(ramp, c.name);
    a->transform().SetPosition(c.at);
    a->lowRateWhenFar = c.lowRate;
    probes.push_back(a->GetComponent<EventProbe>());
  }
  animation.SetDetailFocus(Vec3(0));
  world.Frame(0.125f);
  std::vector<int> advanced(probes.size(), 0);
  std::vector<float> last(probes.size());
  for (size_t i = 0; i < probes.size(); ++i) last[i] = probes[i]->level;
  for (int frame = 0; frame < 16; ++frame) {
    world.Frame(0.125f);
    for (size_t i = 0; i < probes.size(); ++i) {
      if (probes[i]->level != last[i]) ++advanced[i];
      last[i] = probes[i]->level;
    }
  }
  const float played = 17 * 0.125f;
  for (size_t i = 0; i < probes.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(advanced[i], cases[i].advances);
    EXPECT_LE(probes[i]->level, played + 1e-4f);
    EXPECT_GE(probes[i]->level, played - 0.125f * (16.0f / static_cast<float>(cases[i].advances) - 1) - 1e-4f);
  }

  animation.SetDetailFocus(std::nullopt);  // everyone every frame, the time owed played at once
  world.Frame(0.125f);
  for (size_t i = 0; i < probes.size(); ++i) EXPECT_FLOAT_EQ(probes[i]->level, played + 0.125f) << cases[i].name;
}

}  // namespace
}  // namespace engine::test
