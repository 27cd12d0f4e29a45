// The people of the real town, driven through the console's targets: walkers
// at start, a kill that brings the police, and the police beating a player
// who stands still.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/console/FieldPath.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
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

// Past the crowd's first room every walker made gets an agent and walks; one
// made where no mesh is near would stand still, and is not kept.
TEST_F(PeopleTownTest, EveryWalkerMadeGetsAnAgentAndWalksAndNoneIsKeptWithout) {
  RunUntil(1, [] { return false; });
  AIManager& people = *AIManager::Instance;
  people.aiPeopleDist = people.ini_aiPeopleDist = 100000;  // all kept switched on
  const size_t before = people.alivePeople.size();
  for (int i = 0; i < 600; ++i) people.SpawnAIManRandomPos();
  people.SpawnAIMan(Vec3(5000, 0, 5000));
  engine::Ref<engine::SceneObject> stranded = people.alivePeople.back();
  RunUntil(0.5f, [] { return false; });
  EXPECT_FALSE(stranded);
  ASSERT_EQ(people.alivePeople.size(), before + 600);
  std::vector<std::pair<engine::Ref<engine::SceneObject>, Vec3>> start;
  for (const auto& p : people.alivePeople) {
    auto* agent = p->GetComponent<engine::NavAgent>();
    ASSERT_TRUE(agent && agent->isOnNavMesh()) << p->name;
    start.emplace_back(p, p->transform().position());
  }
  EXPECT_GE(nav->crowdAgentCount(), static_cast<int>(before + 600));
  RunUntil(4, [] { return false; });
  int walked = 0;
  for (const auto& [p, at] : start) walked += p && glm::distance(p->transform().position(), at) > 1;
  EXPECT_GT(walked, static_cast<int>(start.size() * 8 / 10));  // some stand, dance or phone
}

}  // namespace
}  // namespace game::test
