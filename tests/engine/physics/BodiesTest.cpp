/*
 * Checks how rigid bodies move, collide, sleep and answer to forces in a stepped simulation. A
 * test places colliders, attaches bodies, sets their fields, runs a number of steps and compares
 * positions and velocities with values worked out by hand, within tolerances. Fifty steps make one
 * second, so a step is 0.02 s. State flows both ways: the simulation writes to the transforms and
 * velocities, and changes made to them between steps must reach the simulation. Ray casts confirm
 * that collision shapes have followed, not just the transforms.
 */
#include "PhysicsFixture.h"
#include "engine/console/ConsoleTarget.h"

namespace engine::test {
namespace {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, DroppedBodyFallsUnderGravityAndComesToRestOnTheGround) {
  Ground();
  RigidBody* box = Body(Box("Crate", Vec3(0, 10, 0)));
  Steps(25);  // half a second of free fall
  // The exact fall is 1.226, giving y = 8.774. Stepping adds a small error: updating velocity
  // before position would give 1.275 over 25 steps, which the 0.1 tolerance still admits.
  EXPECT_NEAR(box->transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(box->velocity.y, -9.81f * 0.5f, 0.05f);

  Steps(250);
  // A unit box on ground whose top is at y = 0 has its centre at 0.5.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(box->velocity), 0, 0.01f);
  EXPECT_TRUE(box->IsSleeping());
}

TEST_F(BodiesTest, EachForceModeChangesVelocityByItsOwnRule) {
  struct Case {
    ForceMode mode;
    float expected;  // speed after one step of a 2 kg body pushed with 10
  };
  // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step:
  // 0.1, 0.2, 5 and 10 in this order.
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * kStep},
                        {ForceMode::Acceleration, 10.0f * kStep},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  float x = 0;
  for (const Case& c : cases) {
    // Moving x on by 10 for each ball keeps them from touching, and with gravity and drag off the
    // push alone can change the velocity.
    RigidBody* body = Body(Ball("Ball", Vec3(x += 10, 5, 0)), 2);
    body->useGravity = false;
    body->drag = body->angularDrag = 0;
    Steps(1);
    body->AddForce(Vec3(10, 0, 0), c.mode);
    Steps(1);
    EXPECT_NEAR(body->velocity.x, c.expected, 1e-3f) << static_cast<int>(c.mode);
    Steps(1);  // a continuous force lasts one step only
    // Were the force still acting, the Force case would now read 0.2 instead of 0.1.
    EXPECT_NEAR(body->velocity.x, c.expected, 1e-3f) << static_cast<int>(c.mode);
  }
}

TEST_F(BodiesTest, TorqueSpinsAndSpinIsCappedByMaxAngularVelocity) {
  RigidBody* body = Body(Ball("Ball", Vec3(0, 5, 0)));
  body->useGravity = false;
  body->angularDrag = 0;
  body->AddTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(body->angularVelocity.y, 3, 1e-3f);
  // The body has turned about y alone, so its own y axis is still the world's and the two spins
  // add up: 3 + 100 is far beyond the cap.
  body->AddRelativeTorque(Vec3(0, 100, 0), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(glm::length(body->angularVelocity), body->maxAngularVelocity, 1e-3f);
}

// A parked car's body is put to sleep; woken, it starts from rest, not with the spin it had.
TEST_F(BodiesTest, ASleptBodyWakesAtRest) {
  RigidBody* body = Body(Ball("Ball", Vec3(0, 5, 0)));
  body->useGravity = false;
  body->angularDrag = 0;
  body->AddTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
  body->AddForce(Vec3(2, 0, 0), ForceMode::VelocityChange);
  Steps(1);
  // Sleeping must clear both the speed of 2 and the spin of 3. With angular drag at zero, leftover
  // spin could not fade away unnoticed during the five steps after waking.
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  body->WakeUp();
  Steps(5);
  EXPECT_NEAR(glm::length(body->velocity), 0, 1e-4f);
  EXPECT_NEAR(glm::length(body->angularVelocity), 0, 1e-4f);
}

TEST_F(BodiesTest, ExplosionPushesLessWithDistanceAndNothingBeyondItsRadius) {
  // Unit boxes along x: their near faces lie 0, 2.5, 5 and 11 from the centre.
  std::vector<RigidBody*> bodies;
  // Adding 0.5 turns the near face into the centre of a unit box. The gaps are wide enough that
  // the boxes do not hit each other in the one step after the blast: the first moves about 1 and
  // the next begins at 2.5.
  for (float face : {0.0f, 2.5f, 5.0f, 11.0f}) {
    RigidBody* b = Body(Box("Box", Vec3(face + 0.5f, 5, 0)), 2);
    b->useGravity = false;
    bodies.push_back(b);
  }
  Steps(1);
  for (RigidBody* b : bodies) b->AddExplosionForce(100, Vec3(0, 5, 0), 10, 0, ForceMode::Impulse);
  Steps(1);
  // An impulse of 100 on 2 kg gives 50 at no distance, falling in a straight line to 0 at the
  // radius: a face 2.5 away keeps 1 - 2.5 / 10 = 0.75. Distance runs to the nearest surface;
  // measured to the centre, the first box would get 47.5 and fail.
  const float expected[] = {50, 50 * 0.75f, 50 * 0.5f, 0};
  for (size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_NEAR(glm::length(bodies[i]->velocity), expected[i], 0.5f) << i;
    EXPECT_NEAR(bodies[i]->velocity.y, 0, 0.5f) << i;
  }
}

TEST_F(BodiesTest, UpwardsModifierThrowsBodiesUp) {
  RigidBody* b = Body(Box("Box", Vec3(5.5f, 5, 0)));
  b->useGravity = false;
  Steps(1);
  b->AddExplosionForce(100, Vec3(0, 5, 0), 10, 3, ForceMode::Impulse);
  Steps(1);
  // A blast from 3 units lower would push this box at a slope of about 3 / 5.5 = 0.55, so 0.4
  // leaves some room.
  EXPECT_GT(b->velocity.y, 0.4f * b->velocity.x);
}

TEST_F(BodiesTest, MovingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity) {
  RigidBody* body = Body(Ball("Ball", Vec3(0, 5, 0)));
  body->useGravity = false;
  body->velocity = Vec3(1, 0, 0);
  Steps(1);
  body->transform().SetPosition(Vec3(20, 5, 0));
  Steps(1);
  // The jump must not be read as motion, which would mean a speed near 1000. The body goes on from
  // its new place at 1 unit per second, so one step adds 0.02.
  EXPECT_NEAR(body->transform().position().x, 20 + kStep, 1e-3f);
  EXPECT_NEAR(body->velocity.x, 1, 1e-3f);
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Ground();
  RigidBody* pusher = Body(Box("Pusher", Vec3(-2, 0.5f, 0)));
  pusher->isKinematic = true;
  RigidBody* crate = Body(Box("Crate", Vec3(0, 0.5f, 0)));
  Steps(5);
  for (int i = 0; i < 50; ++i) {
    // Each target is based on the current transform, so a step has to follow every call for the
    // moves to add up: -2 + 50 * 0.05 = 0.5.
    pusher->MovePosition(pusher->transform().position() + Vec3(0.05f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-3f);
  // The pusher's front face ends at x = 1, which puts the crate's centre at 1.5 or beyond if the
  // two do not overlap; 1.3 allows for some penetration.
  EXPECT_GT(crate->transform().position().x, 1.3f);
  pusher->transform().SetPosition(Vec3(10, 0.5f, 0));  // by hand, as animation does
  Steps(1);
  auto hit = physics.RayCast(Vec3(10, 5, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, pusher);
  EXPECT_NEAR(hit->point.y, 1, 1e-3f);
}

TEST_F(BodiesTest, BodyAddedToAStaticPropMakesItFallAndRemovingItLeavesThePropWhereItLies) {
  Ground();
  BoxCollider* prop = Box("Prop", Vec3(0, 3, 0));
  Steps(5);
  EXPECT_FLOAT_EQ(prop->transform().position().y, 3);
  EXPECT_EQ(prop->attachedRigidbody(), nullptr);

  RigidBody* body = Body(prop);
  EXPECT_EQ(prop->attachedRigidbody(), body);
  body->velocity = Vec3(0, 0, 2);
  Steps(150);
  EXPECT_NEAR(prop->transform().position().y, 0.5f, 0.02f);
  Vec3 rest = prop->transform().position();
  EXPECT_GT(rest.z, 0.1f);

  // Destroys the component alone: the object and its collider stay, and the ray below must still
  // hit the prop, now without a body.
  world.Destroy(body);
  Steps(20);
  EXPECT_EQ(prop->transform().position(), rest);
  EXPECT_EQ(prop->attachedRigidbody(), nullptr);
  auto hit = physics.RayCast(rest + Vec3(0, 5, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, prop);
  EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(BodiesTest, CollidersOnChildObjectsMakeOneCompoundBody) {
  Ground();
  SceneObject* car = Object("Car", Vec3(0, 3, 0));
  RigidBody* body = car->AddComponent<RigidBody>();
  body->mass = 1000;
  for (float x : {-1.0f, 1.0f}) {
    SceneObject* part = Object("Part", Vec3(x, 3.5f, 0));
    part->transform().SetParent(&car->transform());
    part->AddComponent<BoxCollider>();
  }
  Steps(1);
  // The parts keep their world places when parented, so they sit at (-1, 0.5, 0) and (1, 0.5, 0)
  // in the car's space. Equal boxes put the centre of mass midway, and with both on the ground the
  // car's origin is at y = 0.
  EXPECT_NEAR(body->centerOfMass().y, 0.5f, 1e-4f);
  EXPECT_NEAR(body->worldCenterOfMass().x, 0, 1e-4f);
  Steps(150);
  // Both parts rest on the ground: the body sits level, half a unit up.
  EXPECT_NEAR(car->transform().position().y, 0, 0.03f);
  EXPECT_NEAR(math::Angle(car->transform().rotation(), math::Identity()), 0, 1);
  auto hit = physics.RayCast(Vec3(1, 5, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  // The hit names the part as its collider but gives the body's transform, which is the car's.
  EXPECT_EQ(hit->collider->name(), "Part");
  EXPECT_EQ(hit->rigidbody, body);
  EXPECT_EQ(hit->transform, &car->transform());
}

TEST_F(BodiesTest, CopiesOfATemplateWithABodyFallOnTheirOwnAndTakeVelocitiesAtOnce) {
  Ground();
  SceneObject* grenade = world.CreatePrototype("Grenade");
  grenade->AddComponent<SphereCollider>()->radius = 0.1f;
  grenade->AddComponent<RigidBody>()->mass = 0.5f;
  SceneObject* first = world.Instantiate(*grenade, Vec3(0, 5, 0), math::Identity());
  SceneObject* second = world.Instantiate(*grenade, Vec3(5, 5, 0), math::Identity());
  second->transform().SetLocalScale(Vec3(3));  // as a thrown grenade takes the hand's scale
  // Set before any step has run, so the velocity has to survive until the simulation takes the new
  // body in. The first copy staying at x = 0 shows that it is not shared between copies.
  second->GetComponent<RigidBody>()->velocity = Vec3(2, 3, 0);
  second->GetComponent<RigidBody>()->AddTorque(Vec3(0, 1, 0), ForceMode::Impulse);
  Steps(200);
  EXPECT_NEAR(first->transform().position().x, 0, 1e-3f);
  EXPECT_NEAR(first->transform().position().y, 0.1f, 0.02f);
  EXPECT_GT(second->transform().position().x, 5.5f);
  // Scale applies to the collider too: radius 0.1 times 3 rests at 0.3.
  EXPECT_NEAR(second->transform().position().y, 0.3f, 0.02f);
  EXPECT_EQ(grenade->transform().position(), Vec3(0));  // the original never moves
}

TEST_F(BodiesTest, KinematicLimbTurnedDynamicFallsAndTakesAnImpulseAtOnce) {
  // A ragdoll limb while its person lives: kinematic, no collisions.
  RigidBody* limb = Body(Box("Limb", Vec3(0, 5, 0)), 2);
  limb->isKinematic = true;
  limb->detectCollisions = false;
  Steps(5);
  EXPECT_FLOAT_EQ(limb->transform().position().y, 5);
  limb->isKinematic = false;
  limb->detectCollisions = true;
  // No step lies between the switch to dynamic and the push, and the new velocity is read straight
  // back: 10 / 2 kg = 5. Applied 0.5 above the centre, the push also makes the limb spin.
  limb->AddForceAtPosition(Vec3(10, 0, 0), Vec3(0, 5.5f, 0), ForceMode::Impulse);
  EXPECT_NEAR(limb->velocity.x, 5, 1e-4f);
  EXPECT_GT(glm::length(limb->angularVelocity), 1);
  Steps(10);
  EXPECT_GT(limb->transform().position().x, 0.5f);
  EXPECT_LT(limb->transform().position().y, 5);
}

TEST(BodiesDeterminism, TheSamePileSettlesTheSameWayEveryTime) {
  Log::SetStderr(false);
  // Each call builds and destroys its own world, so the second run inherits nothing from the
  // first; positions are copied out before the world goes.
  auto settle = [] {
    World world;
    SceneObject* ground = world.CreateObject("Ground");
    ground->transform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(50, 1, 50);
    std::vector<Transform*> boxes;
    for (int i = 0; i < 30; ++i) {
      SceneObject* o = world.CreateObject("Box");
      // Heights 1.1 apart leave a gap of 0.1 between unit boxes, so none overlap at the start. The
      // offsets and turns make the pile topple unevenly, with many contacts whose order could
      // affect the result.
      o->transform().SetPosition(Vec3(0.3f * static_cast<float>(i % 3), 1 + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)));
      o->transform().SetEulerAngles(Vec3(0, 17.0f * static_cast<float>(i), 0));
      o->AddComponent<BoxCollider>();
      o->AddComponent<RigidBody>();
      boxes.push_back(&o->transform());
    }
    for (int i = 0; i < 150; ++i) world.Frame(0.02f);
    std::vector<Vec3> out;
    for (Transform* t : boxes) out.push_back(t->position());
    return out;
  };
  std::vector<Vec3> first = settle();
  // Compared exactly, without a tolerance: a difference in the last bit of one coordinate fails
  // the test.
  EXPECT_EQ(settle(), first);
}

TEST_F(BodiesTest, GravityCanBeChangedWhileBodiesFallAndByTheConsole) {
  RigidBody* body = Body(Ball("Ball", Vec3(0, 50, 0)));
  RigidBody* floating = Body(Ball("Float", Vec3(5, 50, 0)));
  floating->useGravity = false;
  Physics::SetGravity(Vec3(0, -2, 0));
  EXPECT_EQ(Physics::gravity(), Vec3(0, -2, 0));
  Steps(50);
  EXPECT_NEAR(body->velocity.y, -2, 0.02f);
  EXPECT_EQ(floating->velocity, Vec3(0));

  const ConsoleTarget* target = ConsoleTarget::Find("Physics");
  ASSERT_TRUE(target);
  const auto* field = target->FindField("gravity");
  ASSERT_TRUE(field && field->set);
  std::string error;
  // The console field must write the same gravity that the static call changed. This also puts
  // back -9.81, the value the free fall arithmetic in this suite counts on.
  ASSERT_TRUE(field->set(Value(Vec3(0, -9.81f, 0)), error)) << error;
  EXPECT_EQ(field->get(), Value(Vec3(0, -9.81f, 0)));
  EXPECT_EQ(physics.gravity(), Vec3(0, -9.81f, 0));
}

TEST_F(BodiesTest, DragSlowsABodyDown) {
  RigidBody* body = Body(Ball("Ball", Vec3(0, 5, 0)));
  body->useGravity = false;
  body->drag = 1;
  body->velocity = Vec3(10, 0, 0);
  Steps(50);  // one second
  // Each step keeps 1 - 1 * 0.02 = 0.98 of the speed, so 50 steps leave about 3.64. Smooth
  // exponential decay would give 3.68, which the tolerance also admits.
  EXPECT_NEAR(body->velocity.x, 10 * std::pow(1 - kStep, 50.0f), 0.05f);
}

TEST_F(BodiesTest, ContinuousCollisionStopsAFastSmallBodyAtAThinWall) {
  Box("Wall", Vec3(10, 5, 0), Vec3(0.1f, 10, 10));
  RigidBody* fast = Body(Ball("Bullet", Vec3(0, 5, 0), 0.05f));
  fast->useGravity = false;
  fast->collisionDetectionMode = CollisionDetectionMode::Continuous;
  // At 400 units per second a ball covers 8 per step, from x = 8 straight to 16, across a wall 0.1
  // thick at x = 10. The sweep of continuous mode has to catch that. The second ball flies at y =
  // 8, still within the wall's height, and shows that the default mode passes through.
  fast->velocity = Vec3(400, 0, 0);
  RigidBody* careless = Body(Ball("Careless", Vec3(0, 8, 0), 0.05f));
  careless->useGravity = false;
  careless->velocity = Vec3(400, 0, 0);
  Steps(10);
  EXPECT_LT(fast->transform().position().x, 10);
  EXPECT_GT(careless->transform().position().x, 10);
}

}  // namespace
}  // namespace engine::test
