// The town's placed people: a shopkeeper at every shop's counter, idle people
// in every pose, all standing where people may walk and in the population
// manager's lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TownFixture.h"
#include "engine/nav/NavArea.h"
#include "engine/physics/BoxCollider.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"

namespace game::test {
namespace {

using engine::SceneObject;

// Matches the people placed in the town against the shops' boxes, the population manager's lists
// and the navigation mesh. Placed collects them afresh for each test from the direct children of
// one group, and Listed looks for the very same object in a list, not one that is merely alike.
// The first two tests only read the world; the last runs it for about a second, so it notes each
// position beforehand.
bool Listed(const AIManager::Objects& list, const SceneObject* person) {
  return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == person; });
}

class TownPeopleTest : public TownTest {
 protected:
  static std::vector<ManAI*> Placed() {
    std::vector<ManAI*> people;
    for (SceneObject* o : Children("/Town/People"))
      if (auto* man = o->GetComponent<ManAI>()) people.push_back(man);
    return people;
  }
};

TEST_F(TownPeopleTest, EveryShopHasItsShopkeeperInsideAndListed) {
  ASSERT_TRUE(AIManager::Instance);
  std::vector<ManAI*> keepers;
  for (ManAI* man : Placed())
    if (man->IsShopkeeper) keepers.push_back(man);
  int shops = 0;
  for (SceneObject* o : Objects()) {
    if (o->tag != "Inter") continue;
    ++shops;
    const engine::Bounds inside = o->GetComponent<engine::BoxCollider>()->bounds();
    // The point tested is one unit above the person's position, so a box that starts at or
    // slightly above the floor still contains it.
    const auto within = [&](ManAI* man) { return inside.Contains(man->transform().position() + engine::Vec3(0, 1, 0)); };
    EXPECT_EQ(std::count_if(keepers.begin(), keepers.end(), within), 1) << o->Path();
  }
  EXPECT_GE(shops, 8);
  // With one keeper found in each shop, equal totals also expose a keeper who stands in no shop:
  // nine keepers for eight shops fail.
  EXPECT_EQ(static_cast<int>(keepers.size()), shops);
  for (ManAI* man : keepers) {
    EXPECT_FALSE(man->IsIdle) << man->object().Path();
    EXPECT_TRUE(Listed(AIManager::Instance->shopPeople, &man->object())) << man->object().Path();
  }
}

TEST_F(TownPeopleTest, IdlePeopleShowEveryPoseAndAreListed) {
  std::set<std::string> poses;
  for (ManAI* man : Placed()) {
    if (man->IsShopkeeper) continue;
    SCOPED_TRACE(man->object().Path());
    EXPECT_TRUE(man->IsIdle);
    EXPECT_TRUE(Listed(AIManager::Instance->idlePeople, &man->object()));
    if (man->UseMobile) poses.insert("phone");
    if (man->SitNAim) poses.insert("sit and aim");
    if (man->Angry) poses.insert("angry");
    // Dances 1 to 8 share one label, so any of them will do; 12 must be present by itself.
    if (man->danceId >= 1 && man->danceId <= 8) poses.insert("a dance");
    if (man->danceId == 12) poses.insert("dance 12");
  }
  EXPECT_EQ(poses, (std::set<std::string>{"phone", "sit and aim", "angry", "a dance", "dance 12"}));
}

// Off the mesh a person's agent would put it somewhere else (behind a shop's
// wall, say) once it is switched on.
TEST_F(TownPeopleTest, PlacedPeopleStandOnTheMeshAndStayWhereTheyWerePut) {
  const int onFoot = engine::NavAreaBit(engine::NavArea::Walkable) | engine::NavAreaBit(engine::NavArea::Pavement);
  std::vector<std::pair<ManAI*, engine::Vec3>> placed;
  for (ManAI* man : Placed()) {
    const engine::Vec3 at = man->transform().position();
    engine::Vec3 hit;
    ASSERT_TRUE(nav->SamplePosition(at, 0.5f, onFoot, hit)) << man->object().Path();
    // Height is left out, since the mesh need not lie exactly at the person's feet.
    EXPECT_LT(engine::math::Distance(engine::Vec3(hit.x, 0, hit.z), engine::Vec3(at.x, 0, at.z)), 0.3f)
        << man->object().Path();
    placed.emplace_back(man, at);
  }
  // The condition never holds, so this simply runs about thirty frames.
  RunUntil(1.0f, [] { return false; });  // their agents are on after 0.2 s
  for (const auto& [man, at] : placed) {
    const engine::Vec3 now = man->transform().position();
    EXPECT_LT(engine::math::Distance(engine::Vec3(now.x, 0, now.z), engine::Vec3(at.x, 0, at.z)), 0.3f)
        << man->object().Path();
  }
}

}  // namespace
}  // namespace game::test
