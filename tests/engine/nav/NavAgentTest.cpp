#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"
#include "engine/core/EngineStats.h"

namespace engine::test {
namespace {

class NavAgentTest : public NavTest {
 protected:
  // 30 x 30 of ground around the origin.
  void Ground() {
    Slab(-15, -15, 15, 15, 0);
    nav->SyncScenes();
  }
};

TEST_F(NavAgentTest, WalksAroundAnObstacleToItsDestinationFacingItsMotion) {
  Slab(-15, -15, 15, 15, 0);
  Wall(-1, -5, 1, 5);
  NavAgent* agent = Agent({-8, 0, 0});
  world.Frame(kFrame);  // bakes the scene and puts the agent on the mesh
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  EXPECT_GT(agent->remainingDistance(), 15);  // straight on while the path is planned

  bool crossedWall = false, facedMotion = false;
  bool arrived = RunUntil(20, [&] { return Arrived(*agent); }, [&] {
    Vec3 p = agent->transform().position();
    crossedWall |= std::abs(p.x) < 1 && std::abs(p.z) < 5;
    Vec3 v = agent->velocity();
    if (glm::length(v) > 1) facedMotion |= glm::dot(agent->transform().forward(), glm::normalize(v)) > 0.95f;
  });
  ASSERT_TRUE(arrived);
  EXPECT_LT(glm::distance(agent->transform().position(), Vec3(8, 0, 0)), 1.0f);
  EXPECT_FALSE(crossedWall);
  EXPECT_TRUE(facedMotion);
}

// Game code moving the object puts the agent back on the mesh there; it keeps
// going where it was last sent.
TEST_F(NavAgentTest, MovedByTheGameItWalksOnToWhereItWasLastSent) {
  Slab(-15, -15, 15, 15, 0);
  NavAgent* agent = Agent({-8, 0, 0});
  world.Frame(kFrame);
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
  RunUntil(0.5f, [] { return false; });
  agent->transform().SetPosition({-5, 0, -8});
  ASSERT_TRUE(RunUntil(20, [&] { return Arrived(*agent); }));
  EXPECT_LT(glm::distance(agent->transform().position(), Vec3(0, 0, 8)), 1.0f);
}

TEST_F(NavAgentTest, RemainingDistanceIsZeroWithoutAPath) {
  Ground();
  NavAgent* agent = Agent({0, 0, 0});
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->destination(), agent->transform().position());

  EXPECT_FALSE(agent->SetDestination({200, 0, 200}));  // nowhere near the mesh
  EXPECT_EQ(agent->remainingDistance(), 0);

  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  Run(0.5f);
  EXPECT_GT(agent->remainingDistance(), 5);
  agent->ResetPath();
  Run(0.1f);
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavAgentTest, StoppedAgentStaysPutKeepingItsPathAndResumes) {
  Ground();
  NavAgent* agent = Agent({-10, 0, 0});
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  Run(1);
  agent->SetStopped(true);
  EXPECT_TRUE(agent->isStopped());
  Run(1);  // brakes
  Vec3 held = agent->transform().position();
  Run(2);
  EXPECT_LT(glm::distance(agent->transform().position(), held), 0.01f);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 5);

  agent->SetStopped(false);
  EXPECT_TRUE(RunUntil(10, [&] { return Arrived(*agent); }));
}

TEST_F(NavAgentTest, StoppingDistanceEndsTheWalkEarly) {
  Ground();
  NavAgent* agent = Agent({-10, 0, 0});
  agent->stoppingDistance = 4;
  ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
  Run(10);
  float left = glm::distance(agent->transform().position(), Vec3(10, 0, 0));
  EXPECT_GT(left, 2.5f);
  EXPECT_LT(left, 4.5f);
}

TEST_F(NavAgentTest, AgentOffTheMeshIgnoresEveryOperation) {
  Ground();
  NavAgent* agent = Agent({100, 0, 100});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
  agent->SetStopped(true);
  EXPECT_FALSE(agent->isStopped());
  agent->ResetPath();
  Run(1);
  EXPECT_EQ(agent->transform().position(), Vec3(100, 0, 100));
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->velocity(), Vec3(0));
  EXPECT_EQ(nav->crowdAgentCount(), 0);

  // Warping is how an agent gets onto the mesh.
  EXPECT_FALSE(agent->Warp({60, 0, 60}));
  EXPECT_TRUE(agent->Warp({2, 0, 3}));
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_LT(glm::distance(agent->transform().position(), Vec3(2, 0, 3)), 0.05f);
}

TEST_F(NavAgentTest, OperationsCanBeCalledByName) {
  Ground();
  NavAgent* agent = Agent({0, 0, 0});
  const TypeInfo& type = agent->Type();
  Value reached;
  std::vector<Value> target{Value(Vec3(5, 0, 0))};
  ASSERT_TRUE(InvokeByName(*agent, type, "SetDestination", target, &reached));
  EXPECT_EQ(reached, Value(true));
  Value pending;
  ASSERT_TRUE(InvokeByName(*agent, type, "pathPending", {}, &pending));
  EXPECT_EQ(pending, Value(true));
  std::string error;
  ASSERT_TRUE(type.FindField("isStopped")->set(*agent, Value(true), error));
  EXPECT_TRUE(agent->isStopped());
  ASSERT_TRUE(type.FindField("areaMask")->set(*agent, Value(NavAreaBit(NavArea::Pavement)), error));
  EXPECT_EQ(agent->areaMask, NavAreaBit(NavArea::Pavement));
  for (const char* field : {"enabled", "speed", "acceleration", "angularSpeed", "radius", "height",
                            "stoppingDistance", "destination"})
    EXPECT_NE(type.FindField(field), nullptr) << field;
  for (const char* method : {"Warp", "ResetPath", "isOnNavMesh", "remainingDistance", "hasPath", "velocity"})
    EXPECT_NE(type.FindMethod(method), nullptr) << method;
}

TEST_F(NavAgentTest, AgentsSteerAroundEachOther) {
  Slab(-12, -2, 12, 2, 0);  // a corridor four metres wide
  nav->SyncScenes();
  NavAgent* a = Agent({-8, 0, 0});
  NavAgent* b = Agent({8, 0, 0});
  ASSERT_TRUE(a->SetDestination({8, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-8, 0, 0}));
  float closest = 100;
  bool both = RunUntil(20, [&] { return Arrived(*a) && Arrived(*b); }, [&] {
    closest = std::min(closest, glm::distance(a->transform().position(), b->transform().position()));
  });
  EXPECT_TRUE(both);
  EXPECT_GT(closest, 0.8f);  // radii 0.5 each
}

// Far from the detail focus agents only keep their distance; they still get
// where they go without walking through each other, and near it they steer as before.
TEST_F(NavAgentTest, AgentsFarFromTheFocusStillArriveApart) {
  Slab(-12, -2, 12, 2, 0);
  nav->SyncScenes();
  for (Vec3 focus : {Vec3(0, 0, 200), Vec3(0)}) {
    nav->SetDetailFocus(focus);
    NavAgent* a = Agent({-8, 0, 0.5f});
    NavAgent* b = Agent({8, 0, -0.5f});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-8, 0, 0}));
    float closest = 100;
    bool both = RunUntil(20, [&] { return Arrived(*a) && Arrived(*b); }, [&] {
      closest = std::min(closest, glm::distance(a->transform().position(), b->transform().position()));
    });
    EXPECT_TRUE(both) << "focus " << focus.z;
    EXPECT_GT(closest, 0.8f) << "focus " << focus.z;  // radii 0.5 each
    world.Destroy(&a->object());
    world.Destroy(&b->object());
    world.Frame(kFrame);
  }
}

// Far agents are stepped in turns, yet walk at the same pace as near ones and
// move smoothly from frame to frame in between; those nobody sees are stepped
// more rarely and move at their steps only.
TEST_F(NavAgentTest, FarAgentsKeepTheirPaceAndMoveEveryFrame) {
  struct Case {
    const char* name;
    Vec3 focus;
    bool inSight;
    int framesPerMove;
  };
  const Case cases[] = {{"near", Vec3(0), true, 1}, {"far", Vec3(0, 0, 200), true, 1}, {"far unseen", Vec3(0, 0, 200), false, 16}};
  Ground();
  float walked[3] = {0, 0, 0};
  for (int f = 0; f < 3; ++f) {
    const Case& c = cases[f];
    SCOPED_TRACE(c.name);
    nav->SetDetailFocus(c.focus);
    NavAgent* agent = Agent({-12, 0, 0});
    agent->inSight = c.inSight;
    world.Frame(kFrame);
    ASSERT_TRUE(agent->SetDestination({12, 0, 0}));
    Run(1.2f);  // under way at full speed (an unseen agent's steps are half a second apart)
    Vec3 start = agent->transform().position();
    float longestFrame = 0;
    int frames = 0, moves = 0;
    Vec3 last = start;
    RunUntil(2, nullptr, [&] {
      Vec3 now = agent->transform().position();
      longestFrame = std::max(longestFrame, glm::distance(now, last));
      ++frames;
      moves += glm::distance(now, last) > 0;
      EXPECT_NEAR(glm::length(agent->velocity()), agent->speed, 0.05f);  // in metres per second, however stepped
      last = now;
    });
    walked[f] = glm::distance(last, start);
    EXPECT_NEAR(moves, frames / c.framesPerMove, 1);
    EXPECT_LT(longestFrame, agent->speed * kFrame * (static_cast<float>(c.framesPerMove) + 1.5f));
    EXPECT_GT(glm::dot(agent->transform().forward(), glm::normalize(agent->velocity())), 0.99f);
    world.Destroy(&agent->object());
    world.Frame(kFrame);
  }
  EXPECT_GT(walked[0], 5);
  for (int f = 1; f < 3; ++f) EXPECT_NEAR(walked[f], walked[0], walked[0] * 0.1f) << cases[f].name;
}

// A full crowd makes room: agents that join later get on the mesh, and those
// already walking go on from where they were at their pace, to their goal.
TEST_F(NavAgentTest, AFullCrowdGrowsAndWalkersGoOnUndisturbed) {
  NavCrowdSettings small = nav->crowdSettings();
  small.maxAgents = 2;
  nav->SetCrowdSettings(small);
  Ground();
  std::vector<NavAgent*> walkers = {Agent({-12, 0, -6}), Agent({-12, 0, 6})};
  world.Frame(kFrame);
  for (NavAgent* w : walkers) ASSERT_TRUE(w->SetDestination(w->transform().position() + Vec3(24, 0, 0)));
  Run(1);  // under way at full speed
  std::vector<Vec3> before;
  for (NavAgent* w : walkers) before.push_back(w->transform().position());
  std::vector<NavAgent*> late;
  for (int i = 0; i < 5; ++i) late.push_back(Agent({-10.0f + 2.5f * static_cast<float>(i), 0, 12}));
  world.Frame(kFrame);
  EXPECT_EQ(nav->crowdAgentCount(), 7);
  EXPECT_GE(nav->crowd().maxAgents(), 7);
  for (NavAgent* a : late) EXPECT_TRUE(a->isOnNavMesh());
  for (size_t i = 0; i < walkers.size(); ++i) {
    EXPECT_TRUE(walkers[i]->hasPath());
    EXPECT_NEAR(glm::distance(walkers[i]->transform().position(), before[i]), walkers[i]->speed * kFrame, 0.02f);
    EXPECT_NEAR(glm::length(walkers[i]->velocity()), walkers[i]->speed, 0.05f);
  }
  EXPECT_TRUE(RunUntil(10, [&] { return Arrived(*walkers[0]) && Arrived(*walkers[1]); }));
}

// An agent that goes out of sight, back into it and near again keeps its pace
// through every change of how often it is stepped, and never steps back.
TEST_F(NavAgentTest, ChangingDetailKeepsThePace) {
  Slab(-40, -2, 40, 2, 0);
  nav->SyncScenes();
  nav->SetDetailFocus(Vec3(0, 0, 200));
  NavAgent* agent = Agent({-35, 0, 0});
  world.Frame(kFrame);
  ASSERT_TRUE(agent->SetDestination({35, 0, 0}));
  Run(0.5f);
  Vec3 start = agent->transform().position();
  Vec3 last = start;
  float back = 0;
  int frame = 0;
  RunUntil(8, nullptr, [&] {
    // Every 37 frames (out of step with every turn) the agent changes sight or focus.
    if (++frame % 37 == 0) agent->inSight = !agent->inSight;
    if (frame % 74 == 0) nav->SetDetailFocus(frame % 148 == 0 ? Vec3(0, 0, 200) : Vec3(0));
    Vec3 now = agent->transform().position();
    back = std::max(back, last.x - now.x);
    last = now;
  });
  EXPECT_LT(back, 0.01f);
  // Near again, the next step brings it to where the time walked puts it.
  nav->SetDetailFocus(Vec3(0));
  world.Frame(kFrame);
  float walked = glm::distance(agent->transform().position(), start);
  EXPECT_NEAR(walked, agent->speed * (8 + kFrame), agent->speed * 8 * 0.02f);
}

// In a crowd denser than the full-detail budget the radius of full detail
// shrinks until the nearest agents fit, and grows back once the crowd is gone.
TEST_F(NavAgentTest, ADenseCrowdShrinksTheRadiusOfFullDetail) {
  Ground();
  NavCrowdSettings settings = nav->crowdSettings();
  settings.detailRadius = 12;  // all ten within it at first
  settings.maxFullDetail = 4;
  nav->SetCrowdSettings(settings);
  nav->SetDetailFocus(Vec3(0));
  std::vector<NavAgent*> crowd;
  for (int i = 0; i < 10; ++i) crowd.push_back(Agent({-12.0f + 2.5f * static_cast<float>(i), 0, 0}));
  Run(2);
  EXPECT_LE(nav->fullDetailCount(), 4);
  EXPECT_GE(nav->fullDetailCount(), 1);  // the nearest still get it
  EXPECT_LT(nav->detailRadius(), 6);
  EXPECT_GE(nav->detailRadius(), settings.detailRadius * 0.25f);
  for (size_t i = 1; i < crowd.size(); ++i) world.Destroy(&crowd[i]->object());
  Run(3);
  EXPECT_FLOAT_EQ(nav->detailRadius(), settings.detailRadius);
  EXPECT_EQ(nav->fullDetailCount(), 1);
}

// Switching off takes the agent out of the crowd; on again it is back where it stood.
TEST_F(NavAgentTest, SwitchingOffAndOnKeepsItsPlace) {
  struct Case {
    const char* name;
    std::function<void(NavAgent&, bool)> toggle;
  };
  Case cases[] = {
      {"object", [](NavAgent& a, bool on) { a.object().SetActive(on); }},
      {"component", [](NavAgent& a, bool on) { a.SetEnabled(on); }},
  };
  Ground();
  const int agentsBefore = LiveCounts::agents;  // the count the Stats target reads
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent* agent = Agent({-10, 0, 0});
    EXPECT_EQ(LiveCounts::agents, agentsBefore + 1);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    Run(1);
    c.toggle(*agent, false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(nav->crowdAgentCount(), 0);
    EXPECT_EQ(LiveCounts::agents, agentsBefore);
    Vec3 where = agent->transform().position();
    EXPECT_GT(where.x, -9);
    Run(1);
    c.toggle(*agent, true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(nav->crowdAgentCount(), 1);
    EXPECT_EQ(agent->remainingDistance(), 0);  // the path went with it
    Run(0.5f);
    EXPECT_LT(glm::distance(agent->transform().position(), where), 0.01f);
    world.DestroyImmediate(&agent->object());
    EXPECT_EQ(nav->crowdAgentCount(), 0);
    EXPECT_EQ(LiveCounts::agents, agentsBefore);
  }
}

// People keep to the pavements; an agent allowed every area crosses the road.
TEST_F(NavAgentTest, AreaMaskKeepsAPavementAgentOffTheRoad) {
  Slab(-10, -10, 10, 10, 0, NavArea::Road);
  Slab(-10, -10, -3, 10, 0.15f, NavArea::Pavement);  // kerbs on the road
  Slab(3, -10, 10, 10, 0.15f, NavArea::Pavement);
  nav->SyncScenes();
  int pavement = NavAreaBit(NavArea::Pavement) | NavAreaBit(NavArea::Walkable);
  Vec3 hit;
  EXPECT_TRUE(nav->SamplePosition({-7, 0.15f, 0}, 0.5f, NavAreaBit(NavArea::Pavement), hit));
  EXPECT_FALSE(nav->SamplePosition({-7, 0.15f, 0}, 0.5f, NavAreaBit(NavArea::Road), hit));
  EXPECT_TRUE(nav->SamplePosition({0, 0, 0}, 0.5f, NavAreaBit(NavArea::Road), hit));

  struct Case {
    int mask;
    bool crosses;
  };
  for (Case c : {Case{pavement, false}, Case{kNavAllAreas, true}}) {
    SCOPED_TRACE(c.mask);
    NavAgent* agent = Agent({-7, 0.15f, 0}, c.mask);
    ASSERT_TRUE(agent->SetDestination({7, 0.15f, 0}));
    float furthest = -100;
    RunUntil(12, [&] { return Arrived(*agent); }, [&] { furthest = std::max(furthest, agent->transform().position().x); });
    if (c.crosses) {
      EXPECT_LT(glm::distance(agent->transform().position(), Vec3(7, 0.15f, 0)), 1.0f);
    } else {
      EXPECT_LT(furthest, -2.6f);
    }
    world.DestroyImmediate(&agent->object());
  }
}

TEST_F(NavAgentTest, NavigationJoinsAgentsAlreadyThereAndEndsWithItsWorld) {
  {
    World other;
    SceneObject* ground = other.CreateObject("ground");
    ground->AddComponent<NavGeometry>()->size = {20, 1, 20};
    SceneObject* walker = other.CreateObject("walker");
    walker->transform().SetPosition({0, 0.5f, 0});
    auto* agent = walker->AddComponent<NavAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    NavMeshSystem& otherNav = NavMeshSystem::Attach(other);
    EXPECT_NE(&otherNav, nav);
    otherNav.SetBakeOptions({.useCache = false, .threads = 1});
    other.Frame(kFrame);
    EXPECT_TRUE(agent->isOnNavMesh());
  }  // gone without being detached
  World again;
  EXPECT_EQ(NavMeshSystem::Find(again), nullptr);
  EXPECT_EQ(NavMeshSystem::Find(world), nav);
}

}  // namespace
}  // namespace engine::test
