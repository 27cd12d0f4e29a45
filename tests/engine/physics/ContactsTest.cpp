#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PairBudget.h"

namespace engine::test {
namespace {

using Strings = std::vector<std::string>;

class ContactsTest : public PhysicsTest {
 protected:
  // A trigger zone at the origin and a ball that floats through it along x.
  BoxCollider* Zone() {
    BoxCollider* zone = Box("Zone", Vec3(0, 5, 0), Vec3(2));
    zone->isTrigger = true;
    Probe(zone->object(), "zone");
    return zone;
  }
  RigidBody* Floater(float x, float speed) {
    RigidBody* ball = Body(Ball("Ball", Vec3(x, 5, 0), 0.25f));
    ball->useGravity = false;
    ball->velocity = Vec3(speed, 0, 0);
    Probe(ball->object(), "ball");
    return ball;
  }
};

TEST_F(ContactsTest, TriggerReportsEnterThenOneStayPerStepThenExitToBothSides) {
  Zone();
  Floater(-1.5f, 10);  // reaches the zone after a few steps, leaves it about 0.3 s later
  Strings all;
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    Strings step = Take();
    all.insert(all.end(), step.begin(), step.end());
    // Never more than one call per side per step.
    EXPECT_LE(step.size(), 2u);
  }
  ASSERT_GE(all.size(), 6u);
  EXPECT_EQ(Strings(all.begin(), all.begin() + 2), (Strings{"zone.TriggerEnter(Ball)", "ball.TriggerEnter(Zone)"}));
  EXPECT_EQ(Strings(all.end() - 2, all.end()), (Strings{"zone.TriggerExit(Ball)", "ball.TriggerExit(Zone)"}));
  for (size_t i = 2; i + 2 < all.size(); ++i) EXPECT_NE(all[i].find("TriggerStay"), std::string::npos) << all[i];
  // The ball spends 2.5 units inside at 10 per second: about 12 steps of stay.
  EXPECT_NEAR(static_cast<int>(all.size() - 4) / 2, 12, 2);
}

// Pairs nobody listens to stop being tracked once that is known: a listener
// that arrives while they touch hears them enter first, and then stay.
TEST_F(ContactsTest, ListenerAddedWhileTouchingHearsEnterThenStay) {
  BoxCollider* ground = Ground();
  RigidBody* ball = Body(Ball("Ball", Vec3(0, 0.5f, 0)));
  ball->velocity = Vec3(3, 0, 0);  // rolls on, awake
  Steps(20);
  Probe(ground->object(), "ground");
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"ground.CollisionEnter(Ball)"}));
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"ground.CollisionStay(Ball)"}));
}

TEST_F(ContactsTest, ContactsReachTheColliderObjectAndTheBodyObjectButNotDisabledBehaviours) {
  Zone();
  SceneObject* root = Object("Root", Vec3(-3, 5, 0));
  RigidBody* body = root->AddComponent<RigidBody>();
  body->useGravity = false;
  body->velocity = Vec3(10, 0, 0);
  SceneObject* limb = Object("Limb", Vec3(-3, 5, 0));
  limb->transform().SetParent(&root->transform());
  limb->AddComponent<SphereCollider>()->radius = 0.25f;
  Probe(*root, "root");
  Probe(*limb, "limb");
  Probe(*limb, "sleepy")->SetEnabled(false);
  Steps(20);
  Strings all = Take();
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(Strings(all.begin(), all.begin() + 3),
            (Strings{"zone.TriggerEnter(Limb)", "limb.TriggerEnter(Zone)", "root.TriggerEnter(Zone)"}));
  for (const std::string& s : all) EXPECT_EQ(s.find("sleepy"), std::string::npos) << s;
}

TEST_F(ContactsTest, SwitchingOffEndsTheContactForTheOtherSideOnlyAndSwitchingOnEntersAfresh) {
  SceneObject& zone = Zone()->object();
  RigidBody* ball = Floater(0, 0);
  Steps(3);
  EXPECT_EQ(Take().front(), "zone.TriggerEnter(Ball)");

  ball->object().SetActive(false);
  Steps(3);
  EXPECT_EQ(Take(), Strings{"zone.TriggerExit(Ball)"});  // the ball itself, switched off, hears nothing

  ball->object().SetActive(true);
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"zone.TriggerEnter(Ball)", "ball.TriggerEnter(Zone)"}));

  // Off and on again within one step: nothing ended, nothing begins.
  ball->object().SetActive(false);
  ball->object().SetActive(true);
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"zone.TriggerExit(Ball)", "zone.TriggerEnter(Ball)", "ball.TriggerEnter(Zone)"}));

  // The same for the trigger's own object; a destroyed collider ends silently.
  zone.SetActive(false);
  Steps(1);
  EXPECT_EQ(Take(), Strings{"ball.TriggerExit(Zone)"});
  zone.SetActive(true);
  Steps(1);
  Take();
  world.Destroy(ball->GetComponent<SphereCollider>());
  Steps(3);
  for (const std::string& s : Take()) EXPECT_EQ(s.find("Exit"), std::string::npos) << s;
}

TEST_F(ContactsTest, DisablingTheColliderEndsItsContactsForTheOtherSide) {
  Zone();
  RigidBody* ball = Floater(0, 0);
  Steps(2);
  Take();
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(2);
  EXPECT_EQ(Take(), Strings{"zone.TriggerExit(Ball)"});
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(Take().front(), "zone.TriggerEnter(Ball)");
}

TEST_F(ContactsTest, TriggersSeeKinematicBodiesAndMoversButNotStaticScenery) {
  Zone();
  Box("Wall", Vec3(0, 5, -1));  // static, overlapping the zone: no calls
  RigidBody* lift = Body(Box("Lift", Vec3(0, 5, 3), Vec3(0.5f)));
  lift->isKinematic = true;
  auto* mover = Object("Player", Vec3(3, 4.5f, 0))->AddComponent<CapsuleMover>();
  mover->height = 1;
  mover->radius = 0.3f;
  Steps(2);
  EXPECT_EQ(Take(), Strings{});
  lift->transform().SetPosition(Vec3(0, 5, 0.6f));
  mover->Move(Vec3(-2.5f, 0, 0));
  Steps(1);
  Strings calls = Take();
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (Strings{"zone.TriggerEnter(Lift)", "zone.TriggerEnter(Player)"}));
}

// Scenery moved step by step (a door, a walker's capsule) pushes a sleeping
// crate it reaches long after its first move, and still enters no trigger.
TEST_F(ContactsTest, MovingSceneryWakesWhatItReachesAndStaysSceneryForTriggers) {
  Ground();
  BoxCollider* gate = Box("Gate", Vec3(0, 1, 8), Vec3(2));
  gate->isTrigger = true;
  Probe(gate->object(), "gate");
  RigidBody* crate = Body(Box("Crate", Vec3(0, 0.5f, 5)));
  BoxCollider* door = Box("Door", Vec3(0, 0.5f, 12));
  Steps(200);
  ASSERT_TRUE(crate->IsSleeping());
  Take();
  for (int i = 0; i < 150; ++i) {  // from 12 through the gate to 3, into the crate
    door->transform().SetPosition(Vec3(0, 0.5f, 12 - 0.06f * static_cast<float>(i)));
    Steps(1);
  }
  EXPECT_LT(crate->transform().position().z, 4.5f);
  for (const std::string& call : Take()) EXPECT_EQ(call.find("(Door)"), std::string::npos) << call;
}

TEST_F(ContactsTest, SleepingBodyInsideATriggerStaysInsideQuietly) {
  Ground();
  BoxCollider* zone = Box("Zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
  zone->isTrigger = true;
  Probe(zone->object(), "zone");
  RigidBody* crate = Body(Box("Crate", Vec3(0, 0.5f, 0)));
  Steps(200);
  ASSERT_TRUE(crate->IsSleeping());
  Take();
  Steps(20);
  for (const std::string& s : Take()) EXPECT_EQ(s.find("Exit"), std::string::npos) << s;
  crate->transform().SetPosition(Vec3(10, 0.5f, 0));
  Steps(2);
  EXPECT_EQ(Take().back(), "zone.TriggerExit(Crate)");
}

TEST_F(ContactsTest, CollisionEnterCarriesTheOtherSideAndContactPointsThenStaysEachStep) {
  BoxCollider* ground = Ground();
  ContactProbe* groundProbe = Probe(ground->object(), "ground");
  RigidBody* ball = Body(Ball("Ball", Vec3(0, 3, 0)));
  ContactProbe* ballProbe = Probe(ball->object(), "ball");
  Steps(60);
  Strings calls = Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "ground.CollisionEnter(Ball)");
  EXPECT_EQ(calls[1], "ball.CollisionEnter(Ground)");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ball.CollisionEnter(Ground)"), 1);
  ASSERT_EQ(ballProbe->collisions.size(), 1u);
  const Collision& hit = ballProbe->collisions[0];
  EXPECT_EQ(hit.collider, ground);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.object, &ground->object());
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f);  // from the ground towards the ball
  EXPECT_EQ(hit.contacts[0].thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_LT(hit.relativeVelocity.y, -6);  // the ball was falling at about 7.7
  ASSERT_EQ(groundProbe->collisions.size(), 1u);
  EXPECT_EQ(groundProbe->collisions[0].rigidbody, ball);
  EXPECT_NEAR(groundProbe->collisions[0].contacts[0].normal.y, -1, 1e-3f);
  EXPECT_GT(std::count(calls.begin(), calls.end(), "ball.CollisionStay(Ground)"), 5);
}

TEST_F(ContactsTest, IgnoredLayersPassThroughEachOther) {
  Ground();
  BoxCollider* ghost = Box("Ghost", Vec3(0, 3, 0));
  ghost->object().SetLayer(9);
  RigidBody* body = Body(ghost);
  Physics::IgnoreLayerCollision(0, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
  Steps(60);
  EXPECT_LT(body->transform().position().y, -2);
  Physics::IgnoreLayerCollision(0, 9, false);
  RigidBody* solid = Body(Box("Solid", Vec3(5, 3, 0)));
  solid->object().SetLayer(9);
  Steps(100);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.03f);
}

// A heap dropped at one spot: Bullet's pairs grow with the bodies, not with
// their square, yet none falls through the ground and a trigger sees all.
TEST_F(ContactsTest, AHeapAtOneSpotHasBoundedPairsAndStillLandsAndIsSeen) {
  constexpr int kBodies = 150;
  Ground();
  BoxCollider* zone = Box("Zone", Vec3(0, 1, 0), Vec3(6));
  zone->isTrigger = true;
  Probe(zone->object(), "zone");
  std::vector<RigidBody*> heap;
  for (int i = 0; i < kBodies; ++i) heap.push_back(Body(Box("Note", Vec3(0, 1, 0), Vec3(0.34f, 0.1f, 0.18f)), 0.2f));
  Steps(1);
  int pairs = physics.bullet().getPairCache()->getNumOverlappingPairs();
  EXPECT_LE(pairs, kBodies * PairBudget::kMaxPairs / 2 + 2 * kBodies);  // among them, and with the ground and zone
  int entered = 0;
  for (const std::string& call : Take()) entered += call == "zone.TriggerEnter(Note)";
  EXPECT_EQ(entered, kBodies);
  Steps(150);
  for (RigidBody* body : heap) EXPECT_GT(body->transform().position().y, -0.05f);
}

TEST_F(ContactsTest, ContactCallsMaySwitchObjectsOffSafely) {
  // Like a car door trigger that hides the player who walks into it.
  class Hider : public ContactProbe {
   public:
    void OnTriggerEnter(Collider& other) override { other.object().SetActive(false); }
  };
  BoxCollider* zone = Box("Zone", Vec3(0, 5, 0), Vec3(2));
  zone->isTrigger = true;
  zone->object().AddComponent(std::make_unique<Hider>());
  RigidBody* ball = Floater(0, 0);
  Steps(2);
  EXPECT_FALSE(ball->object().activeSelf());
  EXPECT_EQ(Take(), Strings{});  // the ball's own enter call is not made once it is off
  ball->object().SetActive(true);
  Steps(1);
  EXPECT_FALSE(ball->object().activeSelf());
}

}  // namespace
}  // namespace engine::test
