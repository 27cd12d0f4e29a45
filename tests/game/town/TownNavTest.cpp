// The town's navigation mesh: pavements where people walk, roads where
// traffic drives, crossings that join them, and agents that get from one
// walk target or waypoint to another.
#include <gtest/gtest.h>

#include "TownFixture.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"

namespace game::test {
namespace {

using engine::NavArea;
using engine::NavAreaBit;
using engine::SceneObject;
using engine::Vec3;

constexpr int kCrossing = 5;  // the town's crossings: shared by people and traffic
constexpr int kPavementOnly = NavAreaBit(NavArea::Pavement);
constexpr int kRoadOnly = NavAreaBit(NavArea::Road);

bool OnArea(Vec3 p, int mask) {
  Vec3 hit;
  return TownTest::nav && TownTest::nav->SamplePosition(p, 0.5f, mask, hit) &&
         engine::math::Distance(Vec3(hit.x, 0, hit.z), Vec3(p.x, 0, p.z)) < 0.3f;
}

class TownNavTest : public TownTest {};

// Walk targets lie on the pavements, the squares and the parks (plain
// walkable ground), never on a road.
TEST_F(TownNavTest, WalkTargetsLieOffTheRoadsAndWaypointsLoopRoundTheRoads) {
  std::vector<SceneObject*> targets = Children("/Town/WalkTargets");
  EXPECT_GE(targets.size(), 60u);
  int onPavement = 0, offPavement = 0;
  for (SceneObject* t : targets) {
    const Vec3 at = t->transform().position();
    EXPECT_TRUE(OnArea(at, kPavementOnly | NavAreaBit(NavArea::Walkable))) << t->Path();
    EXPECT_FALSE(OnArea(at, kRoadOnly | NavAreaBit(kCrossing))) << t->Path();
    (OnArea(at, kPavementOnly) ? onPavement : offPavement) += 1;
  }
  EXPECT_GE(onPavement, 40);
  EXPECT_GE(offPavement, 20);  // in the squares and parks

  std::vector<SceneObject*> waypoints = Children("/Town/CarNav");
  ASSERT_GE(waypoints.size(), 8u);
  float longest = 0;
  for (size_t i = 0; i < waypoints.size(); ++i) {
    Vec3 here = waypoints[i]->transform().position();
    Vec3 next = waypoints[(i + 1) % waypoints.size()]->transform().position();
    EXPECT_EQ(waypoints[i]->tag, "CarNav");
    EXPECT_TRUE(OnArea(here, kRoadOnly)) << waypoints[i]->Path();
    longest = std::max(longest, engine::math::Distance(here, next));
  }
  // The last leads back to the first like every other step of the loop.
  EXPECT_LT(longest, 40);
}

// People cross the roads only at the crossings; traffic keeps to the road.
TEST_F(TownNavTest, AgentsGetBetweenTargetsOverTheirOwnAreas) {
  struct Trip {
    const char* from;
    const char* to;
    int areaMask;
    float speed;
  };
  const int walker = kPavementOnly | NavAreaBit(NavArea::Walkable) | NavAreaBit(kCrossing);
  const Trip trips[] = {
      {"/Town/WalkTargets/WalkTarget01", "/Town/WalkTargets/WalkTarget07", walker, 3.5f},  // across a road
      {"/Town/WalkTargets/WalkTarget00", "/Town/WalkTargets/WalkTarget18", walker, 3.5f},  // to the next row
      {"/Town/WalkTargets/WalkTarget00", "/Town/WalkTargets/WalkTarget64", walker, 3.5f},  // into a square
      {"/Town/WalkTargets/WalkTarget04", "/Town/WalkTargets/WalkTarget68", walker, 3.5f},  // into a park
      {"/Town/CarNav/CarNav00", "/Town/CarNav/CarNav03", kRoadOnly | NavAreaBit(kCrossing), 10},
  };
  for (const Trip& trip : trips) {
    SCOPED_TRACE(std::string(trip.from) + " to " + trip.to);
    SceneObject* from = world->Find(trip.from);
    SceneObject* to = world->Find(trip.to);
    ASSERT_TRUE(from && to);
    SceneObject* body = world->CreateObject("Agent", town);
    body->transform().SetPosition(from->transform().position());
    auto* agent = body->AddComponent<engine::NavAgent>();
    agent->areaMask = trip.areaMask;
    agent->speed = trip.speed;
    agent->acceleration = 20;
    ASSERT_TRUE(agent->isOnNavMesh());
    Vec3 goal = to->transform().position();
    ASSERT_TRUE(agent->SetDestination(goal));
    bool arrived = RunUntil(60, [&] {
      return !agent->pathPending() && engine::math::Distance(body->transform().position(), goal) < 1.5f;
    });
    EXPECT_TRUE(arrived) << "stopped at " << body->transform().position().x << ", "
                         << body->transform().position().z;
    world->DestroyImmediate(body);
  }
}

}  // namespace
}  // namespace game::test
