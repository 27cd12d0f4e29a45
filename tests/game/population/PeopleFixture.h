#pragma once
// A street in code for the town's people: a floor, walk targets along it, the
// player, the world manager and the population manager with the real walker
// and police templates (started, with the walkers it made). Without a navigation mesh the people stand where they
// are made; their agents still carry the speeds they are given.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "game/ui/UIManager.h"

namespace game::test {

class PeopleFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 50;

  PeopleFixture() {
    engine::Log::SetStderr(false);
    engine::Random::Seed(7);
    engine::PhysicsWorld::Attach(world);
    engine::SceneObject* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};

    playerObject = world.CreateObject("Player");
    playerObject->tag = "Player";
    player = playerObject->AddComponent<PlayerController>();
    SceneObject* hud = world.CreateObject("Hud");
    hud->AddComponent<UIManager>()->wantedText = world.CreateObject("Wanted")->AddComponent<engine::Text>();
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();

    SceneObject* targets = world.CreateObject("WalkTargets");
    people = world.CreateObject("AIManager")->AddComponent<AIManager>();  // starts at the first frame
    people->man = engine::Template::Load("templates/people/walker.json");
    people->popo = engine::Template::Load("templates/people/police.json");
    for (int i = 0; i < 12; ++i) {
      SceneObject* t = world.CreateObject("WalkTarget");
      t->transform().SetParent(&targets->transform(), false);
      t->transform().SetPosition({10.0f * static_cast<float>(i - 6), 0, 30});
      people->manTargets.emplace_back(t);
    }
    world.Frame(kFrame);  // the population manager starts and makes its walkers
  }

  ~PeopleFixture() override { engine::Log::SetStderr(true); }

  using SceneObject = engine::SceneObject;

  /// A walker made by the manager at `pos`, started.
  ManAI* Walker(engine::Vec3 pos) {
    people->SpawnAIMan(pos);
    world.Frame(kFrame);
    return people->alivePeople.back()->GetComponent<ManAI>();
  }

  void Run(float seconds) {
    for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) world.Frame(kFrame);
  }

  /// The live officers in the world.
  std::vector<ManAI*> Police() {
    std::vector<ManAI*> cops;
    for (ManAI* m : world.FindObjectsOfType<ManAI>())
      if (m->IsPolice && m->IsAlive) cops.push_back(m);
    return cops;
  }

  engine::World world;
  SceneObject* playerObject = nullptr;
  PlayerController* player = nullptr;
  GameManager* gm = nullptr;
  AIManager* people = nullptr;
};

}  // namespace game::test
