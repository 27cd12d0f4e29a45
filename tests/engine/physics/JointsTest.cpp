/*
 * Checks joints by linking bodies, stepping the world and measuring how far they stray. The joint
 * component sits on the held body and connectedBody names the other side; where that is left
 * unset, the joint holds to the world. Several tests then destroy or break the joint and expect
 * the body to fall, which shows that the joint was what carried it.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/SpringJoint.h"

namespace engine::test {
namespace {

using JointsTest = PhysicsTest;

TEST_F(JointsTest, StiffSpringHoldsAGrabbedBodyAtItsAnchorAndLetsGoWhenDestroyed) {
  // The grab: a kinematic anchor in front of the camera, and the held crate.
  RigidBody* anchor = Object("GrabBody", Vec3(0, 2, 2))->AddComponent<RigidBody>();
  // Kinematic, so neither gravity nor the crate's pull moves the anchor.
  anchor->isKinematic = true;
  RigidBody* crate = Body(Box("Crate", Vec3(0, 2, 2), Vec3(0.5f)));
  auto* spring = crate->object().AddComponent<SpringJoint>();
  spring->connectedBody = anchor;
  // With gravity near 10, a crate of mass 1 stretches this by about 10 / 5000 = 0.002. Added to
  // maxDistance 0.01, that stays well inside the 0.05 allowed below.
  spring->spring = 5000;
  spring->damper = 1;
  spring->maxDistance = 0.01f;
  // Off, because the test sets connectedAnchor itself.
  spring->autoConfigureConnectedAnchor = false;
  spring->connectedAnchor = Vec3(0);
  Steps(50);
  EXPECT_LT(glm::distance(crate->transform().position(), Vec3(0, 2, 2)), 0.05f);

  // Carried along as the anchor moves.
  for (int i = 0; i < 50; ++i) {
    // Each target builds on the position already reached, so every call needs its own step. 50 *
    // 0.04 moves the anchor from x = 0 to 2.
    anchor->MovePosition(anchor->transform().position() + Vec3(0.04f, 0, 0));
    Steps(1);
  }
  Steps(25);
  EXPECT_LT(glm::distance(crate->transform().position(), Vec3(2, 2, 2)), 0.1f);

  world.Destroy(spring);
  // 25 steps are 0.5 s, a free fall of roughly 1.2 from a height of 2.
  Steps(25);
  EXPECT_LT(crate->transform().position().y, 1);
}

TEST_F(JointsTest, SpringLeavesTheBodyAloneWithinItsDistanceRange) {
  RigidBody* crate = Body(Ball("Ball", Vec3(1.5f, 5, 0)));
  // Without gravity the spring is the only force, so an unchanged speed proves that it stayed
  // slack.
  crate->useGravity = false;
  auto* spring = crate->object().AddComponent<SpringJoint>();
  spring->autoConfigureConnectedAnchor = false;
  spring->connectedAnchor = Vec3(0, 5, 0);  // a point in the world
  spring->spring = 100;
  spring->minDistance = 1;
  spring->maxDistance = 3;
  crate->velocity = Vec3(1, 0, 0);
  Steps(50);  // drifts from 1.5 to 2.5 from the anchor unhindered
  EXPECT_NEAR(crate->velocity.x, 1, 1e-3f);
  // Crossing 3 at speed 1 with mass 1 and spring 100 overshoots by about 0.1, so 3.5 is a loose
  // bound.
  Steps(300);
  // Pulled back whenever it drifts past 3.
  EXPECT_LT(glm::distance(crate->transform().position(), Vec3(0, 5, 0)), 3.5f);
}

TEST_F(JointsTest, FixedJointHoldsABodyToAnotherUntilItBreaks) {
  RigidBody* post = Body(Box("Post", Vec3(0, 5, 0)));
  post->isKinematic = true;
  RigidBody* sign = Body(Box("Sign", Vec3(1, 5, 0)), 2);
  auto* weld = sign->object().AddComponent<FixedJoint>();
  weld->connectedBody = post;
  Steps(100);
  EXPECT_LT(glm::distance(sign->transform().position(), Vec3(1, 5, 0)), 0.02f);

  // The Ref turns false once the broken joint is gone; the raw pointer must not be read after
  // that.
  Ref<FixedJoint> held(weld);
  // Mass 2 weighs about 20, four times this limit.
  weld->breakForce = 5;  // less than the sign's weight
  Steps(3);
  EXPECT_FALSE(held);
  Steps(25);
  EXPECT_LT(sign->transform().position().y, 4);
}

TEST_F(JointsTest, FixedJointToTheWorldCanBeAddedAndRemovedAtRunTime) {
  RigidBody* crate = Body(Box("Crate", Vec3(0, 5, 0)));
  Steps(5);
  // Read after a short fall, because the joint holds the crate where it is when added, not at 5.
  float y = crate->transform().position().y;
  auto* weld = crate->object().AddComponent<FixedJoint>();
  Steps(50);
  EXPECT_NEAR(crate->transform().position().y, y, 0.02f);
  world.Destroy(weld);
  Steps(25);
  EXPECT_LT(crate->transform().position().y, y - 0.5f);
}

TEST_F(JointsTest, LimbJointKeepsARagdollLimbOnItsParentWithinItsSwing) {
  RigidBody* torso = Body(Box("Torso", Vec3(0, 5, 0), Vec3(0.5f, 1, 0.3f)), 10);
  torso->isKinematic = true;
  RigidBody* arm = Body(Box("Arm", Vec3(0.75f, 5.4f, 0), Vec3(1, 0.2f, 0.2f)), 2);
  arm->object().transform().SetParent(&torso->object().transform());
  auto* shoulder = arm->object().AddComponent<CharacterJoint>();
  shoulder->connectedBody = torso;
  // In the arm's own space this is its left end: 0.75 - 0.5 = 0.25 in x at height 5.4, which is
  // the torso's local point (0.25, 0.4, 0) used as the socket below.
  shoulder->anchor = Vec3(-0.5f, 0, 0);
  shoulder->swing1Limit = shoulder->swing2Limit = 30;
  Steps(200);
  Vec3 socket = torso->transform().TransformPoint(Vec3(0.25f, 0.4f, 0));
  EXPECT_LT(glm::distance(arm->transform().TransformPoint(shoulder->anchor), socket), 0.05f);
  // The arm hangs no more than its swing limit below the horizontal.
  Vec3 along = arm->transform().right();
  float below = math::Angle(along, Vec3(1, 0, 0));
  // The lower bound shows that the arm really dropped to its 30 degree limit instead of staying
  // level.
  EXPECT_GT(below, 20);
  EXPECT_LT(below, 40);
}

// A person's ragdoll while it lives: dormant limbs (kinematic, no contacts)
// are out of the simulation and of queries; woken at death they fall joined.
TEST_F(JointsTest, DormantLimbsAreOutOfQueriesAndFallJoinedOnceWoken) {
  Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  RigidBody* torso = Body(Box("Torso", Vec3(0, 5, 0), Vec3(0.5f, 1, 0.3f)), 10);
  RigidBody* arm = Body(Box("Arm", Vec3(0.75f, 5.4f, 0), Vec3(1, 0.2f, 0.2f)), 2);
  arm->object().transform().SetParent(&torso->object().transform());
  auto* shoulder = arm->object().AddComponent<CharacterJoint>();
  shoulder->connectedBody = torso;
  shoulder->anchor = Vec3(-0.5f, 0, 0);
  for (RigidBody* limb : {torso, arm}) {
    limb->isKinematic = true;
    limb->detectCollisions = false;
  }
  Steps(5);
  // The arm is a child of the torso and moves with it.
  torso->transform().SetPosition(Vec3(0, 4, 0));  // the animation moves them
  Steps(5);
  // The ray runs straight down through the torso's place, so hitting the floor means the dormant
  // torso was skipped.
  auto down = [] { return Physics::RayCast(Vec3(0, 10, 0), Vec3(0, -1, 0)); };
  ASSERT_TRUE(down());
  EXPECT_EQ(down()->collider->name(), "Floor");

  for (RigidBody* limb : {torso, arm}) {
    limb->isKinematic = false;
    limb->detectCollisions = true;
  }
  Steps(1);
  ASSERT_TRUE(down());
  EXPECT_EQ(down()->collider->name(), "Torso");  // where the animation left it
  // 3 s, ample for a fall of about 4.
  Steps(150);
  EXPECT_LT(torso->transform().position().y, 1);
  Vec3 socket = torso->transform().TransformPoint(Vec3(0.25f, 0.4f, 0));
  EXPECT_LT(glm::distance(arm->transform().TransformPoint(shoulder->anchor), socket), 0.1f);
}

}  // namespace
}  // namespace engine::test
