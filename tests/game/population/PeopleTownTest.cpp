// The people of the real town, driven through the console's targets: walkers
// at start, a kill that brings the police, and the police beating a player
// who stands still.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/console/FieldPath.h"
#include "engine/reflect/Value.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "tests/game/town/TownFixture.h"

namespace game::test {
namespace {

using engine::Vec3;

class PeopleTownTest : public TownTest {
 public:
  static void SetUpTestSuite() {
    TownTest::SetUpTestSuite();
    animation = std::make_unique<engine::AnimationSystem>(*world);  // the blows are animation events
  }
  static void TearDownTestSuite() {
    animation.reset();
    TownTest::TearDownTestSuite();
  }

  static int ActivePeople() { return static_cast<int>(world->FindObjectsOfType<ManAI>().size()); }

  static std::vector<ManAI*> PoliceWithin(float reach) {
    std::vector<ManAI*> near;
    GameManager* gm = GameManager::Instance;
    for (ManAI* m : world->FindObjectsOfType<ManAI>())
      if (m->IsPolice && m->IsAlive && gm->DistanceFromPlayer(m->transform().position()) < reach) near.push_back(m);
    return near;
  }

  static inline std::unique_ptr<engine::AnimationSystem> animation;
};

TEST_F(PeopleTownTest, AKilledWalkerBringsTwoOfficersWhoBeatThePlayerStandingStill) {
  RunUntil(1, [] { return false; });
  ASSERT_TRUE(GameManager::Instance && AIManager::Instance);
  EXPECT_GE(ActivePeople(), 15);

  // A walker who turned on the player at the first hit costs no wanted level;
  // the next one does.
  GameManager& gm = *GameManager::Instance;
  std::vector<engine::Value> args{engine::Value(200), engine::Value(Vec3(0, 0, 1)), engine::Value(false)};
  for (int tries = 0; tries < 6 && gm.wantedLevel == 0; ++tries) {
    engine::Value result;
    std::string error;
    ASSERT_TRUE(engine::FieldPath::Call("ManAI@nearest:PPL.TakeDamage", args, result, error)) << error;
  }
  ASSERT_EQ(gm.wantedLevel, 1);
  EXPECT_EQ(AIManager::Instance->AlivePolice, 2);

  EXPECT_TRUE(RunUntil(15, [] { return PoliceWithin(30).size() == 2; }));
  int health = gm.player->health;
  EXPECT_TRUE(RunUntil(20, [&] { return gm.player->health < health; }));
}

}  // namespace
}  // namespace game::test
