#include "FxFixture.h"

#include "engine/core/Time.h"

namespace game::test {
namespace {

using engine::Time;

class SlowMotionTest : public FxTest {
 protected:
  SlowMotionTest() {
    MakeFx();
    fx->scale = 0.5f;
  }
};

TEST_F(SlowMotionTest, SlowsTimePhysicsViewAndSoundAndCompounds) {
  fx->SloMoButton();
  EXPECT_TRUE(fx->IsSlowMo);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(look->Sensitivity(), 12);  // 0.5 / 0.5
  EXPECT_FLOAT_EQ(Pitch(), 0.7f);
  EXPECT_EQ(ui->SlowMoBTN->color, (engine::Color{1, 0.9215686f, 0.0156863f, 1}));
  EXPECT_TRUE(ui->slowMoTxt->activeSelf());

  fx->SLowMo(0.33f);  // the player dies in slow motion
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.165f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.0033f);
  EXPECT_FLOAT_EQ(look->Sensitivity(), 12 * 0.5f / 0.165f) << "the view still turns at half its rate";

  fx->SloMoButton();  // back to the fixed normal values, not one step back
  EXPECT_FALSE(fx->IsSlowMo);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(look->Sensitivity(), 12);
  EXPECT_FLOAT_EQ(Pitch(), 1);
  EXPECT_EQ(ui->SlowMoBTN->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_FALSE(ui->slowMoTxt->activeSelf());
}

TEST_F(SlowMotionTest, EndingLeavesThePlayersSensitivityAsItWasAfterTheStoredSettingCame) {
  // The view takes the player's stored setting after the effects manager was
  // made; then a slow motion started by the button and one by a kill.
  look->SetSensitivity(18);
  fx->scale = 0.25f;
  for (int round = 0; round < 2; ++round) {
    round == 0 ? fx->SloMoButton() : fx->SloMoShort(0.25f, 1);
    EXPECT_NE(look->Sensitivity(), 18);
    round == 0 ? fx->SloMoButton() : Run(4.5f, 0.02f);  // 1 s of game time at a quarter
    EXPECT_FALSE(fx->IsSlowMo);
    EXPECT_FLOAT_EQ(look->Sensitivity(), 18) << "round " << round;
  }
}

// Aiming and slow motion each change how fast the view turns; ended in any
// order, they leave the player's own sensitivity.
TEST_F(SlowMotionTest, AimingThroughASlowMotionLeavesTheSensitivityAsItWas) {
  struct Case {
    const char* name;
    void (*start)(FxManager&);
    float aimedAndSlowed;  // half the setting, times 0.5 over the scale
    float seconds;         // run before ending the aim
  };
  const Case cases[] = {
      {"the button", [](FxManager& f) { f.SloMoButton(); }, 6, 0.1f},
      {"a kill", [](FxManager& f) { f.SloMoShort(0.2f, 0.3f); }, 15, 2.0f},  // its slow motion ends meanwhile
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->Aim();
    EXPECT_FLOAT_EQ(look->Sensitivity(), 6);
    c.start(*fx);
    EXPECT_FLOAT_EQ(look->Sensitivity(), c.aimedAndSlowed);
    Run(c.seconds);
    player->Aim();  // no longer aiming
    if (fx->IsSlowMo) fx->SloMoButton();
    EXPECT_FALSE(player->IsAiming);
    EXPECT_FLOAT_EQ(look->Sensitivity(), 12);
  }
}

TEST_F(SlowMotionTest, EnergyRunsOutOnTheFrameAfterItGoesNegativeThenRefills) {
  fx->slowMoTimer = 0.1f;
  fx->SloMoButton();
  int frame = 0, negativeAt = -1, endedAt = -1;
  while (endedAt < 0 && frame < 20) {
    world.Frame(0.02f);  // 0.01 s of game time: 0.03 of energy a frame
    ++frame;
    if (negativeAt < 0 && fx->slowMoTimer < 0) negativeAt = frame;
    if (!fx->IsSlowMo) endedAt = frame;
  }
  ASSERT_GT(negativeAt, 0);
  EXPECT_EQ(endedAt, negativeAt + 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);

  float left = fx->slowMoTimer;
  Run(2.0f, 0.02f);
  EXPECT_NEAR(fx->slowMoTimer, left + 1, 1e-3f);  // 0.5 a second
  EXPECT_NEAR(ui->slowMoSlider->fillAmount, fx->slowMoTimer / 20, 1e-6f);
}

TEST_F(SlowMotionTest, EnergyDrainsThreeAGameSecondAndRefillsOnlyUpToAboutTwenty) {
  fx->SLowMo(0.5f);
  Run(2.0f, 0.02f);  // one second of game time
  EXPECT_NEAR(fx->slowMoTimer, 17, 1e-3f);
  fx->NormalMo();
  Run(7.0f, 0.02f);
  EXPECT_GE(fx->slowMoTimer, 20);
  EXPECT_LT(fx->slowMoTimer, 20.02f);
}

TEST_F(SlowMotionTest, AShortSlowMotionLastsItsDelayInGameTime) {
  fx->SloMoShort(0.2f, 0.3f);  // a kill with slow-motion kills on
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  Run(1.45f);  // 0.29 s of game time
  EXPECT_TRUE(fx->IsSlowMo);
  Run(0.1f);
  EXPECT_FALSE(fx->IsSlowMo);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(SlowMotionTest, AShortSlowMotionDuringSlowMotionChangesNothing) {
  fx->SLowMo(0.5f);
  fx->SloMoShort(0.2f, 0.3f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FALSE(fx->IsInvoking("NormalMo"));
}

}  // namespace
}  // namespace game::test
