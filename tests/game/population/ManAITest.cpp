// A person hurt, scared, struck by props, killed and cleared away.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/RigidBody.h"
#include "game/population/Culler.h"
#include "game/population/PoliceTrigger.h"
#include "tests/game/population/PeopleFixture.h"

namespace game::test {
namespace {

using engine::Vec3;

enum class Reaction { None, Duck, Flee, Fight };

Reaction ReactionOf(const ManAI& m, float speedBefore) {
  if (m.IsChasingPlayer) return Reaction::Fight;
  if (m.agent->speed == 0) return Reaction::Duck;
  if (m.agent->speed == m.runSpeed) return Reaction::Flee;
  return m.agent->speed == speedBefore ? Reaction::None : Reaction::Duck;
}

class ManAITest : public PeopleFixture {};

// Only a person who was never hurt (exactly 100) reacts, and each draw lands on
// one of the three reactions; a fighter shows the fist.
TEST_F(ManAITest, OnlyTheFirstHitOnExactlyOneHundredDrawsAReaction) {
  int seen[4] = {};
  for (int i = 0; i < 40; ++i) {
    ManAI* m = Walker(Vec3(0, 0, static_cast<float>(i)));
    float before = m->agent->speed;
    m->TakeDamage(1, Vec3(0), false);
    Reaction r = ReactionOf(*m, before);
    ++seen[static_cast<int>(r)];
    EXPECT_EQ(m->hitTrigger->activeSelf(), r == Reaction::Fight);
    EXPECT_FALSE(m->CanGreet);

    // The second hit (99 health) draws nothing new.
    float after = m->agent->speed;
    bool fighting = m->IsChasingPlayer;
    m->TakeDamage(1, Vec3(0), false);
    EXPECT_EQ(m->agent->speed, after);
    EXPECT_EQ(m->IsChasingPlayer, fighting);
  }
  EXPECT_EQ(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_GT(seen[3], 0);

  ManAI* hurt = Walker(Vec3(5, 0, 0));
  hurt->health = 99;
  float before = hurt->agent->speed;
  hurt->TakeDamage(1, Vec3(0), false);
  EXPECT_EQ(ReactionOf(*hurt, before), Reaction::None);
}

// A blast's 100 damage still draws the reaction, then kills at once: the
// wanted level rises unless the draw made the person turn on the player.
TEST_F(ManAITest, ABlastDrawsTheReactionThenKillsAndOnlyAPeacefulDeathCostsWantedLevel) {
  int hostile = 0, peaceful = 0;
  for (int i = 0; i < 12; ++i) {
    ManAI* m = Walker(Vec3(static_cast<float>(i), 0, 0));
    int level = gm->wantedLevel;
    m->TakeDamage(100, Vec3(0, 0, 50), false);
    EXPECT_FALSE(m->IsAlive);
    EXPECT_EQ(m->object().tag, "NPC");
    EXPECT_FALSE(m->collider->enabled());
    EXPECT_EQ(gm->wantedLevel - level, m->IsChasingPlayer ? 0 : 1) << i;
    (m->IsChasingPlayer ? hostile : peaceful)++;
    gm->wantedLevel = 0;
  }
  EXPECT_GT(hostile, 0);
  EXPECT_GT(peaceful, 0);
}

TEST_F(ManAITest, KillingAPersonWhoTurnedOnThePlayerCostsNoWantedLevel) {
  ManAI* m = Walker(Vec3(0));
  m->GoAfterPlayer();
  m->TakeDamage(200, Vec3(0), true);
  EXPECT_FALSE(m->IsAlive);
  EXPECT_EQ(gm->wantedLevel, 0);
  EXPECT_EQ(people->AlivePolice, 0);
}

// The death: the ragdoll takes over and takes the hit, cash drops, the person
// leaves the manager's list; a second death does nothing.
TEST_F(ManAITest, DeathHandsTheBodyToTheRagdollWhichTakesTheHit) {
  ManAI* m = Walker(Vec3(0));
  size_t walkers = people->alivePeople.size();
  ASSERT_GE(m->bodies.size(), 10u);
  EXPECT_EQ(m->bodies[0]->object().name, "Hips");
  for (const auto& b : m->bodies) EXPECT_TRUE(b->isKinematic && !b->detectCollisions);

  m->Die(Vec3(0, 0, 300), false, false);
  EXPECT_TRUE(m->rig->activeSelf());
  for (const auto& b : m->bodies) {
    EXPECT_FALSE(b->isKinematic);
    EXPECT_EQ(b->object().tag, "NPC");
  }
  EXPECT_GT(m->bodies[0]->velocity.z, 1);
  EXPECT_EQ(people->alivePeople.size(), walkers - 1);
  EXPECT_EQ(gm->wantedLevel, 0);  // a death the player is not blamed for

  Vec3 hips = m->bodies[0]->transform().position();
  Run(1);
  EXPECT_GT(m->bodies[0]->transform().position().z, hips.z + 0.5f);  // thrown by the hit
  m->Die(Vec3(0), true, false);
  EXPECT_EQ(gm->wantedLevel, 0);
}

// Ten props dropped on a never-hurt person: each vanishes and does 10 damage.
TEST_F(ManAITest, TenLooseObjectsKillAPersonWhoWasNeverHurt) {
  ManAI* m = Walker(Vec3(0));
  for (int hit = 1; hit <= 10; ++hit) {
    SceneObject* ball = world.CreateObject("Snowball");
    ball->tag = "Phzx";
    ball->transform().SetPosition(Vec3(0.2f, 2.6f, 0));
    ball->AddComponent<engine::BoxCollider>()->size = Vec3(0.2f);
    ball->AddComponent<engine::RigidBody>();
    Run(1);
    EXPECT_FALSE(ball->activeSelf()) << hit;
    EXPECT_EQ(m->health, 100 - 10 * hit);
    EXPECT_EQ(m->IsAlive, hit < 10);
  }
}

// A crate strikes only when it comes at the person fast enough to hurt: one
// floating in at walking pace or faster does, a drifting one or one lying
// still that the person walks into does not, and stays where it is.
TEST_F(ManAITest, OnlyACrateComingAtThePersonFastEnoughStrikes) {
  struct Case {
    float crateSpeed, walkerSpeed;
    bool strikes;
  };
  const Case cases[] = {{16, 0, true}, {1.5f, 0, true}, {0.1f, 0, false}, {0, 2, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "crate " << c.crateSpeed << " walker " << c.walkerSpeed);
    x += 20;
    ManAI* m = Walker(Vec3(x, 0, 0));
    float speedBefore = m->agent->speed;
    SceneObject* crate = world.CreateObject("Crate");
    crate->tag = "Phzx";
    crate->AddComponent<engine::BoxCollider>()->size = Vec3(1);
    auto* body = crate->AddComponent<engine::RigidBody>();
    body->mass = 5;
    bool moving = c.crateSpeed != 0;
    // A moving crate floats in at chest height; a still one lies on the floor.
    crate->transform().SetPosition(Vec3(x, moving ? 1.0f : 0.5f, -(m->collider->radius + 0.55f)));
    body->useGravity = !moving;
    body->velocity = Vec3(0, 0, c.crateSpeed);
    for (int frame = 0; frame < 50; ++frame) {
      if (c.walkerSpeed > 0) m->transform().Translate(Vec3(0, 0, -c.walkerSpeed * kFrame));
      world.Frame(kFrame);
    }
    EXPECT_EQ(crate->activeSelf(), !c.strikes);
    EXPECT_EQ(m->health, c.strikes ? 90 : 100);
    EXPECT_EQ(ReactionOf(*m, speedBefore) != Reaction::None, c.strikes);
  }
}

// Nobody lands a blow or fires at a player who is dead (the death screen is
// up) or taking a selfie; otherwise blows and shots hurt.
TEST_F(ManAITest, NoBlowOrShotLandsWhileThePlayerIsDeadOrTakingASelfie) {
  playerObject->AddComponent<engine::CapsuleCollider>()->center = Vec3(0, 0.9f, 0);
  ManAI* fighter = Walker(Vec3(1, 0, 0));
  fighter->GoAfterPlayer();
  people->SpawnPoPos(1);
  Run(0.1f);
  ASSERT_EQ(Police().size(), 1u);
  ManAI* cop = Police().front();
  cop->transform().SetPositionAndRotation(Vec3(0, 0, 5), engine::math::Euler(Vec3(0, 180, 0)));
  Run(0.1f);

  enum class Screen { None, Selfie, Dead };
  for (Screen screen : {Screen::None, Screen::Selfie, Screen::Dead}) {
    SCOPED_TRACE(static_cast<int>(screen));
    player->health = 100;
    player->EnableSelfieMode(screen == Screen::Selfie);
    player->IsAlive = screen != Screen::Dead;
    fighter->CanHit = true;
    fighter->ApplyDamage();
    bool open = screen == Screen::None;
    EXPECT_EQ(player->health, open ? 100 - fighter->damage : 100);
    cop->DeMuzzle();
    cop->Shoot();
    EXPECT_EQ(cop->muzzle->activeSelf(), open);
    EXPECT_EQ(player->health < 100 - fighter->damage, open);
  }
}

// A person sitting on a crate goes on sitting while the crate is there; once
// the crate is taken away, it stands up on the floor and walks on.
TEST_F(ManAITest, ASitterWhoseCrateIsTakenStandsUpOnTheFloorAndWalksOn) {
  SceneObject* crate = world.CreateObject("Crate");
  crate->transform().SetPosition(Vec3(0, 0.25f, 0));
  crate->AddComponent<engine::BoxCollider>()->size = Vec3(0.6f, 0.5f, 0.6f);
  SceneObject* person = people->man->Instantiate(Vec3(0, 0.5f, 0), engine::math::Identity());
  ManAI* m = person->GetComponent<ManAI>();
  m->SitNAim = true;
  Run(6);
  EXPECT_TRUE(m->SitNAim);
  EXPECT_EQ(m->agent->speed, 0);
  EXPECT_NEAR(person->transform().position().y, 0.5f, 0.01f);

  crate->SetActive(false);
  Run(1);
  EXPECT_FALSE(m->SitNAim);
  EXPECT_NEAR(person->transform().position().y, 0, 0.01f);
  EXPECT_TRUE(m->agent->enabled());
  EXPECT_GT(m->agent->speed, 0);
  EXPECT_GE(m->anim->GetInteger("Walk"), 1);
}

TEST_F(ManAITest, AScareSparesTheBadlyHurtAndTellsWhoWasRunningAlready) {
  ManAI* weak = Walker(Vec3(0));
  weak->health = 10;
  float before = weak->agent->speed;
  EXPECT_FALSE(weak->GetScared());
  EXPECT_EQ(weak->agent->speed, before);

  ManAI* walker = Walker(Vec3(3, 0, 0));
  EXPECT_FALSE(walker->GetScared());
  EXPECT_EQ(walker->agent->speed, walker->runSpeed);
  EXPECT_TRUE(walker->GetScared());
  EXPECT_EQ(walker->health, 100);  // so a later first hit still draws
}

// The body is tested 13 s after death and every 3 s: it stays while the
// player is within 40, goes (and a new walker comes) once the player is away.
// The player walking into someone: a walker stumbles, one standing still does not.
TEST_F(ManAITest, BumpedWhileWalkingAPersonStumbles) {
  for (bool walking : {true, false}) {
    ManAI* man = Walker(Vec3(walking ? 0.0f : 6.0f, 0, 5));
    Run(0.5f);
    ASSERT_TRUE(man->anim && man->agent);
    if (!walking) man->agent->speed = 0;
    ASSERT_EQ(man->agent->speed > 0, walking);
    man->StartHitting();
    EXPECT_EQ(man->anim->GetBool("Tumble"), walking) << (walking ? "walking" : "standing");
  }
}

// Dances 1 to 8 are danced as given; a higher number picks one of them.
TEST_F(ManAITest, ADancerDancesInPlace) {
  for (int id : {1, 5, 8, 12}) {
    people->SpawnAIMan(Vec3(2.0f * static_cast<float>(id), 0, 5));
    ManAI* dancer = people->alivePeople.back()->GetComponent<ManAI>();
    dancer->UseMobile = dancer->SitNAim = dancer->Angry = false;
    dancer->danceId = id;
    Run(0.1f);
    ASSERT_TRUE(dancer->anim);
    const int danced = dancer->anim->GetInteger("Dance");
    if (id <= 8) {
      EXPECT_EQ(danced, id);
    } else {
      EXPECT_TRUE(danced >= 1 && danced <= 8) << danced;
    }
    EXPECT_EQ(dancer->walkSpeed, 0) << id;
  }
}

TEST_F(ManAITest, ABodyNearThePlayerStaysAndGoesOnceThePlayerIsAway) {
  size_t walkers = people->alivePeople.size();
  ManAI* m = Walker(Vec3(0, 0, 10));
  ++walkers;
  engine::Ref<SceneObject> body(&m->object());
  m->TakeDamage(200, Vec3(0), false);
  EXPECT_EQ(people->alivePeople.size(), walkers - 1);

  playerObject->transform().SetPosition(Vec3(0, 0, 45));  // 35 from the body
  Run(40);
  ASSERT_TRUE(body);
  playerObject->transform().SetPosition(Vec3(0, 0, 55));
  Run(3.1f);
  EXPECT_FALSE(body);
  EXPECT_EQ(people->alivePeople.size(), walkers);
}

// A fighter's trigger hears only the player: it is off while the player is far,
// and a player who comes near (even all at once) is still felt coming in and
// going out again.
TEST_F(ManAITest, TheTriggerIsOffWhileThePlayerIsFarYetFeelsThePlayerComeAndGo) {
  playerObject->AddComponent<engine::CapsuleMover>()->center = Vec3(0, 0.9f, 0);  // as the player template
  ManAI* m = Walker(Vec3(60, 0, 0));
  m->IsChasingPlayer = true;  // blows land on the player once inside
  engine::Collider* sphere = m->GetComponentInChildren<PoliceTrigger>()->GetComponent<engine::Collider>();
  Run(1);
  EXPECT_FALSE(sphere->enabled());
  EXPECT_FALSE(m->CanHit);

  struct Step {
    Vec3 player;
    bool on, hitting;
  };
  const Step steps[] = {
      {Vec3(60, 0, 0.3f), true, true},   // jumps right into the trigger
      {Vec3(60, 0, 10), true, false},    // steps out, still near
      {Vec3(60, 0, 80), false, false},   // far away again
      {Vec3(60, 0, 0.3f), true, true},   // and back
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.player.z);
    playerObject->transform().SetPosition(step.player);
    Run(PoliceTrigger::kWatchPeriod + 0.1f);
    EXPECT_EQ(sphere->enabled(), step.on);
    EXPECT_EQ(m->CanHit, step.hitting);
  }
}

}  // namespace
}  // namespace game::test
