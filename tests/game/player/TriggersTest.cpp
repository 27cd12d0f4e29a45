// The player's trigger volumes: a car's door, a scare, the finish of a run.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/player/PlayerFixture.h"

namespace game::test {
namespace {

class TriggersTest : public PlayerFixture {
 protected:
  TriggersTest() {
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    ui = world.CreateObject("Hud")->AddComponent<UIManager>();
    ui->driveButton = world.CreateObject("Drive");
    ui->driveButton->SetActive(false);
  }

  /// A trigger box tagged `tag` 10 ahead of the player, under `parent` if given.
  engine::SceneObject* Volume(const char* tag, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = world.CreateObject(tag);
    o->tag = tag;
    if (parent) o->transform().SetParent(&parent->transform());
    o->transform().SetPosition({0, 1, 10});
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = {2, 3, 2};
    box->isTrigger = true;
    return o;
  }
  /// Puts the player inside the volumes (at 10 ahead) or back out.
  void Walk(bool in) {
    body->transform().SetPosition({0, 1, in ? 10.0f : 0.0f});
    Step();
    Step();
  }

  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(TriggersTest, ACarDoorOffersTheDriveAndLeavingItTakesItBack) {
  engine::SceneObject* car = world.CreateObject("Car");
  auto* controls = car->AddComponent<MobileInputGet>();
  Volume("CDoor", car);
  ui->vType = VehicleType::Helicopter;  // the last thing driven
  Walk(true);
  EXPECT_EQ(gm->carToDrive.Get(), controls);
  EXPECT_EQ(ui->vType, VehicleType::Car);
  EXPECT_TRUE(ui->driveButton->activeSelf());
  Walk(false);
  EXPECT_FALSE(gm->carToDrive);
  EXPECT_FALSE(ui->driveButton->activeSelf());
}

// A scare re-arms 3 s after it came; another one meanwhile is ignored: nothing
// new is scheduled and the re-arming is not put off.
TEST_F(TriggersTest, ASecondScareWithinThreeSecondsIsIgnored) {
  Volume("Spooky");
  Walk(true);
  EXPECT_TRUE(player->scared);
  Walk(false);
  Run(1);
  size_t pending = world.invoker().PendingCount();
  Walk(true);  // a second scare a second later
  Walk(false);
  EXPECT_EQ(world.invoker().PendingCount(), pending);  // nothing new to come of it
  Run(1.8f);
  EXPECT_TRUE(player->scared);
  Run(0.2f);
  EXPECT_FALSE(player->scared);  // 3 s after the first
}

TEST_F(TriggersTest, TheFinishTakesTheMarkerDown) {
  gm->worldMarker = world.CreateObject("Marker");
  gm->ActivateMarker(true);
  Volume("Finish");
  Walk(true);
  EXPECT_FALSE(gm->ShowMarker);
  EXPECT_FALSE(gm->worldMarker->activeSelf());
}

}  // namespace
}  // namespace game::test
