// The activities as the town places them: the HUD's two mini-game stations
// with their sets switched off, the court and the green clear of park trees,
// the ferris wheel with its ride camera, the scare figures and the aeroplane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TownFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/activities/BasketBaller.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "engine/nav/NavAgent.h"
#include "game/population/ManAI.h"
#include "game/activities/FerrisWheel.h"
#include "game/activities/GolfManager.h"
#include "game/activities/JumpScare.h"
#include "game/activities/Plane.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::SceneObject;

/// Park trees standing within `reach` of the segment from a to b, along the ground.
int TreesNear(engine::Vec3 a, engine::Vec3 b, float reach) {
  int n = 0;
  for (SceneObject* o : TownTest::Objects()) {
    if (o->tag != "Tree") continue;
    const engine::Vec3 p = o->transform().position();
    // Heights are dropped, so a tree on a slope counts by its distance on the map. The two ends
    // must lie apart along the ground, because the squared length of ab is a divisor below.
    const glm::vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
    // How far along the segment the point nearest the tree lies, from 0 at a to 1 at b. Clamping
    // makes a tree beyond an end measure to that end: with a at (0, 0), b at (0, 10) and a tree at
    // (3, 15), 150 / 100 gives 1.5, held to 1, and the distance is about 5.8.
    const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    if (glm::length(ap - ab * t) < reach) ++n;
  }
  return n;
}

TEST_F(TownTest, TheMiniGameStationsAreTheCourtAndTheGreenSwitchedOff) {
  auto* hud = world->FindObjectOfType<UIManager>();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(hud->MiniGames.size(), 2u);
  SceneObject* court = hud->MiniGames[0].Get();
  SceneObject* green = hud->MiniGames[1].Get();
  ASSERT_TRUE(court && green);
  EXPECT_FALSE(court->activeSelf());
  EXPECT_FALSE(green->activeSelf());

  // The court is switched off at this point, so the search is told to take in inactive objects.
  auto* game = court->GetComponentInChildren<BasketBaller>(true);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->ball && game->Arm && game->cam && game->countTxt && game->scoreTxt && game->rewardTxt);
  EXPECT_EQ(game->ball->object().tag, "Phzx");
  EXPECT_TRUE(game->ball->isKinematic);
  const engine::Vec3 thrower = game->transform().position();
  // The throwing line is laid out in world axes from the thrower. With a reach of 4, the ground
  // that must be free of trees is about 12.5 long and 8 wide, rounded at both ends.
  const engine::Vec3 hoop = thrower + engine::Vec3(0.2f, 0, 4.5f);
  EXPECT_EQ(TreesNear(thrower, hoop, 4), 0);

  auto* golf = green->GetComponent<GolfManager>();
  ASSERT_NE(golf, nullptr);
  ASSERT_TRUE(golf->golfCam && golf->golfBall && golf->targetHole && golf->camTargetPos);
  EXPECT_EQ(TreesNear(golf->golfBall->transform().position(), golf->targetHole->transform().position(), 3), 0);
}

TEST_F(TownTest, PeopleAreSentOffTheCourtWhileABasketballGameIsOn) {
  auto* hud = world->FindObjectOfType<UIManager>();
  ASSERT_NE(hud, nullptr);
  SceneObject* court = hud->MiniGames[0].Get();
  auto* game = court->GetComponentInChildren<BasketBaller>(true);
  auto* people = world->FindObjectOfType<AIManager>();
  ASSERT_TRUE(game && people);
  // Court positions are given in the game's own space and turned into world space, so the test
  // holds wherever the town puts the court and however it is turned.
  const engine::Vec3 middle = game->transform().TransformPoint(game->courtCentre);
  // The player beside the court, where its people walk rather than stand switched off.
  auto* player = world->FindObjectOfType<PlayerController>();
  ASSERT_NE(player, nullptr);
  // Kept so that the player can be put back when the test is done.
  const engine::Vec3 playerWas = player->transform().position();
  player->transform().SetPosition(game->transform().TransformPoint(game->courtCentre + engine::Vec3(8, 1.2f, 0)));
  people->SpawnAIMan(middle);
  // The person just spawned is taken to be the last in the list, so nothing else may spawn between
  // these two lines.
  ManAI* walker = people->alivePeople.back()->GetComponent<ManAI>();
  // The agent may take a while to be ready, so up to 3 s are allowed. The result is not used, as
  // the next line checks the same condition.
  RunUntil(3, [&] { return walker->agent && walker->agent->isActiveAndEnabled(); });
  ASSERT_TRUE(walker->agent->isActiveAndEnabled());
  ASSERT_TRUE(game->OnCourt(walker->transform().position()));
  // Heading for the hoop's end of the court as the game starts.
  walker->SetTarget(game->transform().TransformPoint(game->courtCentre + engine::Vec3(0, 0, 3)));
  // One frame lets the target reach the agent as its destination. The check after it makes sure
  // the walker really was heading onto the court, without which being sent off would prove
  // nothing.
  world->Frame(kFrame);
  ASSERT_TRUE(game->OnCourt(walker->agent->destination()));
  court->SetActive(true);
  game->StartGame();
  // The new destination has to be there within two frames, while the walk off the court gets up to
  // 10 s.
  world->Frame(kFrame);
  world->Frame(kFrame);
  EXPECT_FALSE(game->OnCourt(walker->agent->destination())) << "sent off at once";
  EXPECT_TRUE(RunUntil(10, [&] { return !game->OnCourt(walker->transform().position()); }))
      << "still on the court at " << walker->transform().position().x << ", " << walker->transform().position().z;
  // The game is broken off here, not played to its end, so its pending timed calls are cancelled
  // before the state is put back and the court switched off.
  game->CancelInvoke();
  game->gameOn = false;
  game->timer = 50;
  court->SetActive(false);
  player->transform().SetPosition(playerWas);
}

TEST_F(TownTest, TheFerrisWheelCarriesTheRideCameraAndTheHudsButtons) {
  auto* gm = world->FindObjectOfType<GameManager>();
  auto* wheel = world->FindObjectOfType<FerrisWheel>();
  ASSERT_TRUE(gm && wheel);
  ASSERT_TRUE(gm->ferrisWheelCam);
  EXPECT_FALSE(gm->ferrisWheelCam->activeSelf());
  // As a child of the first seat the camera is carried round with it, and needs no code of its own
  // to follow the wheel.
  EXPECT_EQ(gm->ferrisWheelCam->transform().parent(), &wheel->seats[0]->transform());
  EXPECT_EQ(wheel->seats.size(), 8u);
  ASSERT_TRUE(wheel->rideBtn && wheel->leaveBtn && wheel->boarding);
  // The button sits in the HUD's tree, not under the wheel, so renaming or moving it there breaks
  // this check.
  EXPECT_EQ(wheel->rideBtn->Path(), "/HUD/MiniGames/RideBtn");
}

TEST_F(TownTest, ScareFiguresRoamUnderTheNightSceneryAndThePlaneHasItsSound) {
  int figures = 0;
  for (SceneObject* o : Objects()) {
    if (!o->GetComponent<JumpScare>()) continue;
    ++figures;
    EXPECT_EQ(o->tag, "Spooky");
    ASSERT_NE(o->transform().parent(), nullptr);
    // The figures must be direct children of this group, so that switching the group switches them
    // too.
    EXPECT_EQ(o->transform().parent()->object().Path(), "/Town/Spooky");
    auto* trigger = o->GetComponent<engine::Collider>();
    // A trigger reports what enters it without blocking the way, so a figure with a solid collider
    // fails here.
    ASSERT_TRUE(trigger && trigger->isTrigger) << o->Path();
  }
  // The checks in the loop would pass with no figures at all, so their number is checked as well.
  EXPECT_GE(figures, 4);
  auto* plane = world->FindObjectOfType<Plane>();
  ASSERT_NE(plane, nullptr);
  auto* sound = plane->GetComponent<engine::AudioSource>();
  // A source without a clip has nothing to play, so both are required.
  ASSERT_TRUE(sound && sound->clip);
}

}  // namespace
}  // namespace game::test
