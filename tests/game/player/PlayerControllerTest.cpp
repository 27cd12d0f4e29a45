/*
 * Checks the player's health, fall damage, healing, death, aiming and selfie view. Tests set the
 * controller's fields or call it directly, then step the world where time or landing matters. The
 * fixture has already run half a second, which counts toward the timed healing. HUD, effects and
 * progress managers are created just in the tests that look at them, so the others run without.
 * Gravity and the time scale are global to the engine; the fixture puts gravity back when it is
 * torn down.
 */
#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "game/economy/ProgressManager.h"
#include "game/fx/FxManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/player/PlayerFixture.h"

namespace game::test {
namespace {

using PlayerControllerTest = PlayerFixture;

// Up to and including 1 s a landing is free; past that the whole air time is charged, not just the
// excess, and the fraction is cut off. 1.05 s gives 8.4, so 8 and a health of 92; 2 s gives 16 and
// 84.
TEST_F(PlayerControllerTest, LandingCostsEightPerSecondInTheAirBeyondTheFirst) {
  struct Case {
    float airTime;
    int health;
  };
  for (Case c : {Case{1.0f, 100}, Case{1.05f, 92}, Case{2.0f, 84}}) {
    player->health = 100;
    player->airTime = c.airTime;
    Step();
    EXPECT_EQ(player->health, c.health) << c.airTime;
    // Back to zero after the landing, or the next step on the ground would charge the same fall
    // again.
    EXPECT_EQ(player->airTime, 0);
  }
}

TEST_F(PlayerControllerTest, AFallFromHighUpCountsItsAirTime) {
  body->transform().SetPosition({0, 30, 0});
  float longest = 0;
  // The mover may still report the ground it stood on before it was moved, so the first five steps
  // do not end the loop.
  for (int n = 0; n < 200 && (n < 5 || !mover->isGrounded); ++n) {
    Step();
    // The largest value is kept because landing sets the air time back to zero.
    longest = std::max(longest, player->airTime);
  }
  ASSERT_GT(longest, 1.2f);
  EXPECT_EQ(player->health, 100 - static_cast<int>(longest * 8));
}

TEST_F(PlayerControllerTest, NoFallDamageUnderChangedGravity) {
  engine::Physics::SetGravity({0, -3, 0});
  // Under normal gravity 6 s would cost 48.
  player->airTime = 6;
  Step();
  EXPECT_EQ(player->health, 100);
}

TEST_F(PlayerControllerTest, HealingStopsAtAHundred) {
  struct Case {
    int from, to;
  };
  // A heal adds 3, and is skipped when the sum would pass 100: 97 becomes 100, but 98 stays 98 and
  // is not topped up.
  for (Case c : {Case{50, 53}, Case{97, 100}, Case{98, 98}, Case{99, 99}, Case{100, 100}}) {
    player->health = c.from;
    player->Heal();
    EXPECT_EQ(player->health, c.to) << c.from;
  }
}

TEST_F(PlayerControllerTest, HealsEveryEightSecondsAfterTheFirstTen) {
  player->health = 80;
  Run(9.3f);  // ten seconds after the start, the fixture having run half a second
  EXPECT_EQ(player->health, 80);
  // The clock goes from 9.8 s to 10.2 s, past the first heal. Eight more seconds reach 18.2 s,
  // past the second at 18. The 0.2 s on either side keep step rounding from deciding the result.
  Run(0.4f);
  EXPECT_EQ(player->health, 83);
  Run(8);
  EXPECT_EQ(player->health, 86);
}

TEST_F(PlayerControllerTest, AHundredAndFiftyAtFullHealthKillsOnce) {
  engine::LogCapture log;
  player->TakeDamage(150);
  // Health is not cut off at zero.
  EXPECT_EQ(player->health, -50);
  EXPECT_FALSE(player->IsAlive);
  EXPECT_FALSE(body->activeSelf());  // the ragdoll takes over
  player->TakeDamage(30);
  // A dead player takes no more damage; otherwise this would be -80.
  EXPECT_EQ(player->health, -50);
}

TEST_F(PlayerControllerTest, TheHealthBarShowsTheHealthLeft) {
  auto* hud = world.CreateObject("Hud")->AddComponent<UIManager>();
  hud->healthBarImg = world.CreateObject("HealthBar")->AddComponent<engine::Image>();
  player->TakeDamage(30);
  EXPECT_FLOAT_EQ(hud->healthBarImg->fillAmount, 0.7f);
  player->TakeDamage(5);
  EXPECT_FLOAT_EQ(hud->healthBarImg->fillAmount, 0.65f);
}

TEST_F(PlayerControllerTest, TheConsolesTpPutsThePlayerThereAndRefusesWhatIsNoNumber) {
  std::vector<std::string> errors;
  // The first callback drops ordinary output; the second collects errors.
  engine::Console console([](const std::string&) {}, [&](const std::string& e) { errors.push_back(e); });
  console.Submit("tp 3 1.5 -4");
  console.Update();
  EXPECT_TRUE(errors.empty());
  // The exact comparison works because no world step runs after the move; gravity would shift the
  // player.
  EXPECT_EQ(player->transform().position(), engine::Vec3(3, 1.5f, -4));
  console.Submit("tp 1 x 2");
  console.Update();
  // One bad number refuses the whole command: the valid 1 and 2 are not applied either.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(player->transform().position(), engine::Vec3(3, 1.5f, -4));
}

// The death: slow motion at once, then, 2 s of game time later, the restart
// that counts it and brings the time back to full speed.
TEST_F(PlayerControllerTest, DeathGoesSlowThenRestartsTwoSecondsLater) {
  auto* fx = world.CreateObject("Fx")->AddComponent<FxManager>();
  auto* progress = world.CreateObject("Progress")->AddComponent<ProgressManager>();
  player->TakeDamage(150);
  EXPECT_FALSE(fx->IsSlowMo) << "the death's slowness is not the player's slow motion with its energy";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.33f);
  // Run counts unscaled time, so 1.9 s of game time at a scale of 0.33 takes about 5.8 s of
  // frames. The next run brings it to about 2.1 s, just past the restart.
  Run(1.9f / 0.33f);
  EXPECT_EQ(progress->deaths, 0);
  Run(0.2f / 0.33f);
  EXPECT_EQ(progress->deaths, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(fx->IsSlowMo);
}

TEST_F(PlayerControllerTest, AimingTwiceRestoresTheSensitivity) {
  // Taken from the look itself, so the test does not depend on the default sensitivity.
  float start = look->Sensitivity();
  player->Aim();
  EXPECT_TRUE(player->IsAiming);
  EXPECT_FLOAT_EQ(look->Sensitivity(), start / 2);
  player->Aim();
  EXPECT_FALSE(player->IsAiming);
  EXPECT_FLOAT_EQ(look->Sensitivity(), start);
  player->Aim();
  player->ResetFov();  // getting into a car ends the aim, and its halving with it
  EXPECT_FALSE(player->IsAiming);
  EXPECT_FLOAT_EQ(look->Sensitivity(), start);
  player->Aim();
  EXPECT_FLOAT_EQ(look->Sensitivity(), start / 2) << "aiming again halves once, not twice";
}

TEST_F(PlayerControllerTest, SelfieModeSwapsTheViewAndMirrorsTheStick) {
  player->EnableSelfieMode(true);
  // The walking speed of 5 is also what makes the motor mirror the stick, so going back to 9 has
  // to undo both.
  EXPECT_EQ(motor->GetSpeed(), 5);
  EXPECT_EQ(motor->inverseDirection, -1);
  EXPECT_FALSE(player->fpsCam->enabled());
  player->EnableSelfieMode(false);
  EXPECT_EQ(motor->GetSpeed(), 9);
  EXPECT_EQ(motor->inverseDirection, 1);
  EXPECT_TRUE(player->fpsCam->enabled());
}

}  // namespace
}  // namespace game::test
