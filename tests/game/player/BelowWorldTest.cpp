#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "game/player/BelowWorldDeath.h"

namespace game::test {
namespace {

class BelowWorldTest : public PlayerFixture {
 protected:
  BelowWorldTest() { guard = body->AddComponent<BelowWorldDeath>(); }
  BelowWorldDeath* guard = nullptr;
};

TEST_F(BelowWorldTest, AFallPastTheWorldsFloorIsADeathNotAnEndlessFall) {
  guard->lowestHeight = -25;
  body->transform().SetPosition({150, 1, 0});  // off the floor's edge
  float lowestAlive = 1;
  for (int n = 0; n < 400 && player->IsAlive; ++n) {
    lowestAlive = body->transform().position().y;
    Step();
  }
  EXPECT_FALSE(player->IsAlive);
  EXPECT_LE(player->health, 0);
  // Alive all the way down to the floor of the world, not a step longer.
  EXPECT_GT(lowestAlive, -25.0f - 2.0f);
  EXPECT_LT(lowestAlive, -20.0f);
}

TEST_F(BelowWorldTest, StandingAboveTheFloorOfTheWorldIsSafe) {
  guard->lowestHeight = 0.5f;  // the player's feet stand below its centre at 1
  Run(1);
  EXPECT_TRUE(player->IsAlive);
  guard->lowestHeight = 1.5f;
  Run(0.1f);
  EXPECT_FALSE(player->IsAlive);
}

}  // namespace
}  // namespace game::test
