// The population manager: its walkers, the police it sends after the wanted
// level, the distances people are switched by, and the size cheats.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/economy/ProgressManager.h"
#include "game/population/BillboardManager.h"
#include "tests/game/population/PeopleFixture.h"

namespace game::test {
namespace {

using engine::Vec3;

class AIManagerTest : public PeopleFixture {};

TEST_F(AIManagerTest, MakesFifteenWalkersAtWalkTargetsWithTheDefaults) {
  ASSERT_EQ(people->alivePeople.size(), 15u);
  for (const auto& p : people->alivePeople) {
    bool atTarget = false;
    for (const auto& t : people->manTargets)
      atTarget |= engine::math::Distance(t->transform().position(), p->transform().position()) < 0.01f;
    EXPECT_TRUE(atTarget);
    EXPECT_EQ(p->tag, "PPL");
  }
}

// Level 1 sends two officers with batons; their two deaths bring it back to 0.
// Level 3 and above send shooters.
TEST_F(AIManagerTest, TheWantedLevelSendsPoliceAndFallenOfficersLowerIt) {
  playerObject->transform().SetPosition(Vec3(0, 0, 0));
  gm->WantedLevelUp();
  std::vector<ManAI*> cops = Police();
  ASSERT_EQ(cops.size(), 2u);
  EXPECT_EQ(people->AlivePolice, 2);
  Run(0.5f);
  for (ManAI* cop : cops) {
    EXPECT_FALSE(cop->IsShooter);
    EXPECT_TRUE(cop->IsChasingPlayer);
    EXPECT_FALSE(cop->pistol->activeSelf());
    EXPECT_TRUE(cop->bat->activeSelf());
    float d = engine::math::Distance(cop->transform().position(), Vec3(0, 0, 0));
    EXPECT_TRUE(d >= people->policeSpawnMin && d <= people->policeSpawnMax) << d;
  }
  EXPECT_EQ(people->alivePeople.size(), 15u);  // officers join no list

  cops[0]->TakeDamage(200, Vec3(0), false);
  EXPECT_EQ(gm->wantedLevel, 1);
  cops[1]->TakeDamage(200, Vec3(0), false);
  EXPECT_EQ(gm->wantedLevel, 0);
  EXPECT_EQ(people->AlivePolice, 0);

  gm->wantedLevel = 2;
  gm->WantedLevelUp();
  for (ManAI* cop : Police()) EXPECT_TRUE(cop->IsShooter);

  // With no officer to copy, nobody comes and nobody is counted.
  const int before = people->AlivePolice;
  people->popo = nullptr;
  people->SpawnPoPos(2);
  EXPECT_EQ(people->AlivePolice, before);
}

// Billboards near the player turn upright to face it; far ones, and all of
// them while there is no player, stay as they are.
TEST_F(AIManagerTest, NearBillboardsTurnUprightToThePlayer) {
  playerObject->transform().SetPosition(Vec3(0));
  auto* boards = world.CreateObject("Billboards")->AddComponent<BillboardManager>();
  SceneObject* near = world.CreateObject("Near");
  near->transform().SetPosition(Vec3(30, 5, 0));
  SceneObject* far = world.CreateObject("Far");
  far->transform().SetPosition(Vec3(0, 5, 60));
  boards->billboards = {near, far};

  gm->player = nullptr;
  boards->UpdateBillBoard();
  EXPECT_NEAR(near->transform().forward().z, 1, 1e-4f);
  gm->player = player;
  boards->UpdateBillBoard();
  const Vec3 facing = near->transform().forward();
  EXPECT_NEAR(facing.x, -1, 1e-4f);
  EXPECT_NEAR(facing.y, 0, 1e-4f) << "level, though the board stands above the player";
  EXPECT_NEAR(far->transform().forward().z, 1, 1e-4f);
}

// Officers come from out of the player's sight and never nearer than the
// least distance: with the view along the row of walk targets, only those
// off to the sides are used; with no target out of sight, seen ones are.
TEST_F(AIManagerTest, OfficersAppearOutOfThePlayersSightAndNotTooNear) {
  engine::Camera::SetScreenSize(1280, 720);
  SceneObject* eye = world.CreateObject("View");
  eye->tag = "MainCamera";
  eye->AddComponent<engine::Camera>();
  eye->transform().SetParent(&playerObject->transform(), false);
  eye->transform().SetLocalPosition(Vec3(0, 1.6f, 0));
  playerObject->transform().SetPosition(Vec3(0));
  ASSERT_EQ(engine::Camera::main(), eye->GetComponent<engine::Camera>());

  struct Case {
    float viewWidth;  // degrees of field of view
    bool anySeen;
  };
  for (const Case c : {Case{60, false}, Case{170, true}}) {
    SCOPED_TRACE(c.viewWidth);
    eye->GetComponent<engine::Camera>()->fieldOfView = c.viewWidth;
    people->SpawnPoPos(20);
    bool seen = false;
    for (ManAI* cop : Police()) {
      Vec3 at = cop->transform().position();
      EXPECT_GE(engine::math::Distance(at, Vec3(0)), people->policeSpawnMin);
      Vec3 v = engine::Camera::main()->WorldToViewportPoint(at + Vec3(0, 1.6f, 0));
      seen |= v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
      world.Destroy(&cop->object());
    }
    EXPECT_EQ(seen, c.anySeen);
    world.Frame(kFrame);
  }
}

// Inside a building the walkers' and traffic's distances shrink; leaving
// restores what they were at start, before the lowest quality lowered them.
TEST_F(AIManagerTest, InteriorDistancesShrinkAndRestoreToTheStartValues) {
  struct Case {
    int quality;
    int peopleAfterStart, carsAfterStart;
  };
  for (Case c : {Case{3, 150, 100}, Case{1, 50, 120}}) {
    SCOPED_TRACE(c.quality);
    auto* progress = world.CreateObject("Progress")->AddComponent<ProgressManager>();
    progress->qualityLevel = c.quality;
    auto* manager = world.CreateObject("AIManager")->AddComponent<AIManager>();
    manager->manCount = manager->nearManCount = 0;
    world.Frame(kFrame);
    EXPECT_EQ(manager->aiPeopleDist, c.peopleAfterStart);
    EXPECT_EQ(manager->aiCarDist, c.carsAfterStart);

    manager->MinimizeDist();
    EXPECT_EQ(manager->aiPeopleDist, 10);
    EXPECT_EQ(manager->drivablesDist, 30);
    EXPECT_EQ(manager->aiCarDist, 5);
    manager->ResetDist();
    EXPECT_EQ(manager->aiPeopleDist, 150);
    EXPECT_EQ(manager->drivablesDist, 100);
    EXPECT_EQ(manager->aiCarDist, 100);
    world.DestroyImmediate(&progress->object());
    world.DestroyImmediate(&manager->object());
  }
}

// Walkers beyond the walkers' distance are switched off, and on again as the
// player nears; the count of active people follows.
TEST_F(AIManagerTest, WalkersFarFromThePlayerAreSwitchedOffAndBackOn) {
  playerObject->transform().SetPosition(Vec3(0, 0, 30));
  Run(0.6f);  // the count starts from zero half a second in
  int before = people->ActivePeopleCount;
  people->MinimizeDist();  // 10: only the walkers at the nearest targets stay
  Run(0.2f);
  int on = 0;
  for (const auto& p : people->alivePeople) {
    float d = engine::math::Distance(p->transform().position(), Vec3(0, 0, 30));
    EXPECT_EQ(p->activeSelf(), d <= 10) << d;
    on += p->activeSelf();
  }
  EXPECT_EQ(people->ActivePeopleCount, before - (15 - on));
  people->ResetDist();
  Run(0.2f);
  for (const auto& p : people->alivePeople) EXPECT_TRUE(p->activeSelf());
  EXPECT_EQ(people->ActivePeopleCount, before);
}

TEST_F(AIManagerTest, TheSizeCheatsScaleWalkersAndTheirVoices) {
  struct Case {
    float scale, pitch;
  };
  for (Case c : {Case{0.4f, 1.5f}, Case{3, 0.7f}, Case{1, 1}}) {
    people->ScalePeople(c.scale);
    for (const auto& p : people->alivePeople) {
      EXPECT_EQ(p->transform().localScale(), Vec3(c.scale));
      EXPECT_EQ(p->GetComponent<engine::AudioSource>()->pitch, c.pitch);
    }
  }
  people->ScalePeople(3);
  people->SpawnAIManRandomPos();
  EXPECT_EQ(people->alivePeople.back()->transform().localScale(), Vec3(3));
}

TEST_F(AIManagerTest, WalkersAreBroughtInOnlyInTheOuterQuarterOfTheirDistance) {
  playerObject->transform().SetPosition(Vec3(0, 0, 0));
  for (const auto& t : people->manTargets) t->transform().SetPosition(Vec3(0, 0, 500));
  auto at = [&](float d) { people->manTargets[0]->transform().SetPosition(Vec3(d, 0, 0)); };
  at(120);
  EXPECT_EQ(people->GetClosestAiPointTarget(), people->manTargets[0]);
  for (float d : {112.5f, 150.0f}) {
    at(d);
    EXPECT_FALSE(people->GetClosestAiPointTarget()) << d;
  }
}

}  // namespace
}  // namespace game::test
