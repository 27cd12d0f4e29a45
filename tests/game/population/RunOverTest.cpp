// A person run over by traffic: nobody's fault while the traffic drives
// itself, the player's once the player has taken the car over.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/FollowAI.h"
#include "game/population/Car_AI.h"
#include "tests/game/population/PeopleFixture.h"

namespace game::test {
namespace {

class RunOverTest : public PeopleFixture {
 protected:
  /// A vehicle root with its "Car" body, kinematic so that it touches a person standing still.
  SceneObject* Vehicle(engine::Vec3 at) {
    SceneObject* root = world.CreateObject("Vehicle");
    root->transform().SetPosition(at);
    root->AddComponent<engine::RigidBody>()->isKinematic = true;
    SceneObject* body = world.CreateObject("Body");
    body->tag = "Car";
    body->transform().SetParent(&root->transform(), false);
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->size = {1.8f, 1.2f, 4};
    box->center = {0, 0.75f, 0};
    box->isTrigger = true;
    return root;
  }
};

TEST_F(RunOverTest, TrafficKillsWithoutAWantedLevelUnlessThePlayerDrivesIt) {
  struct Case {
    const char* what;
    bool followAI, driverOn;
    int wanted;
  };
  const Case cases[] = {{"a traffic car on its own", true, true, 0},
                        {"a traffic car the player took over", true, false, 1},
                        {"a light car", false, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gm->wantedLevel = 0;
    ManAI* person = Walker({0, 0, 10});
    SceneObject* car = Vehicle({0, 0, 30});
    if (c.followAI) car->AddComponent<engine::FollowAI>()->SetEnabled(c.driverOn);
    else car->AddComponent<Car_AI>();
    Run(0.1f);
    car->transform().SetPosition(person->transform().position());
    Run(0.1f);
    EXPECT_FALSE(person->IsAlive);
    EXPECT_EQ(gm->wantedLevel, c.wanted);
    world.Destroy(car);
    Run(0.1f);
  }
}

}  // namespace
}  // namespace game::test
