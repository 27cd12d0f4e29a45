// A scare figure meeting the player: its trigger makes it jump up 12 ahead,
// and a second trigger inside the 3 s lockout starts no second scare.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/activities/JumpScare.h"
#include "game/core/GameManager.h"
#include "game/fx/FxManager.h"
#include "tests/game/player/PlayerFixture.h"

namespace game::test {
namespace {

class ScareTest : public PlayerFixture {
 protected:
  ScareTest() {
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->player = player;
    spooky = world.CreateObject("Spooky");
    world.CreateObject("FxManager")->AddComponent<FxManager>()->spookyStuff = spooky;
    figure = world.CreateObject("Ghoul");
    figure->tag = "Spooky";
    auto* box = figure->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->center = {0, -2.4f, 0};
    box->size = {2.2f, 4.8f, 2.2f};
    scare = figure->AddComponent<JumpScare>();
    scare->boundXZ = {0, 0, 10, 10};  // it always roams to (0, 3, 10)
    scare->yPos = 3;
    Step();
  }
  void Walk(bool in) {
    body->transform().SetPosition({0, 1, in ? 10.0f : 0.0f});
    Step();
    Step();
  }
  bool OnPlayer() const { return figure->transform().parent() == &body->transform(); }

  GameManager* gm = nullptr;
  engine::SceneObject* spooky = nullptr;
  engine::SceneObject* figure = nullptr;
  JumpScare* scare = nullptr;
};

TEST_F(ScareTest, TheFigureJumpsUpAheadOfThePlayerOncePerLockout) {
  ASSERT_EQ(figure->transform().parent(), &spooky->transform());
  Walk(true);
  Run(2.1f);  // 0 to 2 s after the trigger
  ASSERT_TRUE(OnPlayer());
  const engine::Vec3 local = figure->transform().localPosition();
  EXPECT_NEAR(local.y, 1, 1e-4f);
  EXPECT_NEAR(local.z, 12, 1e-4f);
  // Back to roaming, and walked into again inside the lockout: nothing.
  scare->Reset();
  Walk(false);
  Walk(true);
  Run(0.5f);
  EXPECT_TRUE(player->scared);
  Run(2.1f);
  EXPECT_FALSE(OnPlayer());
  // After it, the next walk in scares again.
  Walk(false);
  Walk(true);
  Run(2.1f);
  EXPECT_TRUE(OnPlayer());
}

TEST_F(ScareTest, ANearFigureComesForThePlayerWithinItsBoxAndStrikesFillingTheView) {
  engine::SceneObject* shape = world.CreateObject("Figure");
  shape->transform().SetParent(&figure->transform(), false);
  scare->figure = shape;
  scare->strikeScale = 7;
  scare->boundXZ = {-30, 30, 5, 40};
  scare->huntRadius = 25;
  scare->huntSpeed = 3;
  body->transform().SetPosition({0, 1, 0});  // south of the box, 24 from the figure
  figure->transform().SetPosition({0, 3, 24});
  Run(3);
  EXPECT_NEAR(figure->transform().position().z, 24 - 9, 0.3f) << "gliding at 3 m/s";
  EXPECT_NEAR(figure->transform().position().y, 3, 1e-4f) << "at its height";
  Run(5);
  EXPECT_NEAR(figure->transform().position().z, 5, 1e-3f) << "waiting at the edge of its box";
  EXPECT_FALSE(OnPlayer());

  body->transform().SetPosition({0, 1, 8});  // into the box: it comes on and strikes
  for (int i = 0; i < 200 && !OnPlayer(); ++i) Step();
  EXPECT_TRUE(OnPlayer());
  EXPECT_FLOAT_EQ(shape->transform().localScale().x, 7) << "grown to fill the view";
  scare->Reset();
  EXPECT_FLOAT_EQ(shape->transform().localScale().x, 1);

  body->transform().SetPosition({0, 1, -40});  // far off: it stays where it roams
  Step();
  const engine::Vec3 roaming = figure->transform().position();
  Run(12);  // past its rest after the scare
  EXPECT_EQ(figure->transform().position(), roaming);
}

}  // namespace
}  // namespace game::test
