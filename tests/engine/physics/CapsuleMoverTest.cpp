/*
 * Drives a CapsuleMover through a small world and checks where it ends up, which sides it reports
 * touching and what its object hears about hits. SetUp settles the mover on the ground. Walk then
 * alternates one Move with one physics step, so flags, velocity and position read afterwards
 * describe the last Move. Tests that start elsewhere teleport the mover and walk again.
 */
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Pushes loose bodies it walks into, as the character motor does.
class Shover : public Behaviour {
  ENGINE_CLASS(Shover, Behaviour)

 public:
  int pushes = 0;
  void OnCapsuleHit(const CapsuleHit& hit) override {
    // The comparison is exact: a mover that only stands on the body is ignored, while Sides
    // together with Below still pushes. The null test comes first because the next one reads
    // through the pointer.
    if (!hit.rigidbody || hit.rigidbody->isKinematic || hit.mover->collisionFlags == CollisionFlags::Below) return;
    // At a free walk of 0.1 per step, velocity is 0.1 / 0.02 = 5, giving an impulse of about 0.5.
    hit.rigidbody->AddForceAtPosition(hit.mover->velocity * 0.1f, hit.point, ForceMode::Impulse);
    ++pushes;
  }
};

class CapsuleMoverTest : public PhysicsTest {
 protected:
  CapsuleMover* mover = nullptr;

  void SetUp() override {
    Ground();
    // Starts the feet at 0.1, within reach of the first 0.2 pull that Walk adds.
    mover = Object("Player", Vec3(0, 1.1f, 0))->AddComponent<CapsuleMover>();
    Walk(Vec3(0), 5);  // settle on the ground
  }
  /// Moves by `step` plus a pull to the ground every physics step, as the motor does.
  void Walk(Vec3 step, int steps) {
    for (int i = 0; i < steps; ++i) {
      mover->Move(step + Vec3(0, -0.2f, 0));
      Steps(1);
    }
  }
  // Holds for a capsule 2 high centred on its transform; the 1 is half that height.
  Vec3 Feet() const { return mover->transform().position() - Vec3(0, 1, 0); }
};

TEST_F(CapsuleMoverTest, LandsOnTheGroundAndReportsBelow) {
  EXPECT_TRUE(mover->isGrounded);
  EXPECT_EQ(mover->collisionFlags, CollisionFlags::Below);
  // A settled mover rests a skin width above the surface, not on it.
  EXPECT_NEAR(Feet().y, mover->skinWidth, 0.01f);

  mover->transform().SetPosition(Vec3(0, 5, 0));
  // Flags and isGrounded come from this Move alone, with no physics step in between.
  EXPECT_EQ(mover->Move(Vec3(0, -0.5f, 0)), CollisionFlags::None);
  EXPECT_FALSE(mover->isGrounded);
  // Each step asks for 0.3 + 0.2 = 0.5 down, so feet at 3.5 land after about 7 of the 20.
  Walk(Vec3(0, -0.3f, 0), 20);
  EXPECT_TRUE(mover->isGrounded);
  EXPECT_NEAR(Feet().y, mover->skinWidth, 0.01f);
}

TEST_F(CapsuleMoverTest, StepsUpOntoLowLedgesButNotHighOnes) {
  Box("Kerb", Vec3(0, 0.125f, 3), Vec3(4, 0.25f, 2));   // top at 0.25 < stepOffset 0.3
  Box("Wall", Vec3(5, 0.3f, 3), Vec3(4, 0.6f, 2));      // top at 0.6
  // 40 steps of 0.1 lead to z = 4 if nothing blocks; the kerb spans 2 to 4.
  Walk(Vec3(0, 0, 0.1f), 40);
  EXPECT_GT(mover->transform().position().z, 3);
  EXPECT_GT(Feet().y, 0.25f);  // standing on the kerb, at most a skin above it
  EXPECT_LT(Feet().y, 0.25f + mover->skinWidth + 0.01f);
  EXPECT_TRUE(mover->isGrounded);

  mover->transform().SetPosition(Vec3(5, 1.1f, 0));
  Walk(Vec3(0), 3);
  Walk(Vec3(0, 0, 0.1f), 40);
  // The wall's near face is at 3 - 1 = 2, and the centre must stop a radius before it.
  EXPECT_LT(mover->transform().position().z, 2 - mover->radius + 0.01f);
  EXPECT_TRUE(Any(mover->collisionFlags & CollisionFlags::Sides));
  EXPECT_TRUE(Any(mover->collisionFlags & CollisionFlags::Below));
}

TEST_F(CapsuleMoverTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
  Box("Wall", Vec3(0, 1, 2), Vec3(20, 2, 1));  // face at z = 1.5
  Walk(Vec3(0.1f, 0, 0.1f), 30);
  Vec3 p = mover->transform().position();
  EXPECT_NEAR(p.z, 1.5f - mover->radius - mover->skinWidth, 0.03f);
  EXPECT_GT(p.x, 2.5f);  // kept going sideways at nearly full speed
  EXPECT_EQ(mover->collisionFlags, CollisionFlags::Sides | CollisionFlags::Below);
  // Velocity is the motion achieved, not the one asked for: 0.1 / 0.02 = 5 along the wall, nearly
  // nothing into it.
  EXPECT_NEAR(mover->velocity.x, 0.1f / kStep, 0.2f);
  EXPECT_NEAR(mover->velocity.z, 0, 0.05f);
}

TEST_F(CapsuleMoverTest, ClimbsGentleSlopesAndRefusesSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (Case c : {Case{30, true}, Case{60, false}}) {
    SceneObject* ramp = Object("Ramp", Vec3(20, 0, 2));
    ramp->transform().SetEulerAngles(Vec3(-c.degrees, 0, 0));  // rises towards +z
    ramp->AddComponent<BoxCollider>()->size = Vec3(4, 0.2f, 12);
    mover->transform().SetPosition(Vec3(20, 1.1f, -3));
    Walk(Vec3(0), 5);
    Walk(Vec3(0, 0, 0.1f), 80);
    // A free walk ends at z = 5, 3 beyond the ramp's centre. At 30 degrees the surface there is
    // about 3 * tan 30 = 1.7 high, and the capsule centre another 1 above it.
    EXPECT_EQ(mover->transform().position().y > 2.5f, c.climbs) << c.degrees;
    // Destroyed at once, because the next ramp is built in the same place.
    world.DestroyImmediate(ramp);
  }
}

TEST_F(CapsuleMoverTest, JumpUnderACeilingReportsAbove) {
  Box("Ceiling", Vec3(0, 3, 0), Vec3(4, 0.2f, 4));  // underside at 2.9
  // The head starts near 2, so a rise of 1 would pass the underside.
  EXPECT_EQ(mover->Move(Vec3(0, 1, 0)), CollisionFlags::Above);
  EXPECT_NEAR(mover->transform().position().y + 1, 2.9f - mover->skinWidth, 0.02f);
  EXPECT_FALSE(mover->isGrounded);
}

TEST_F(CapsuleMoverTest, TellsItsObjectWhatItHitsAndPushesNothingByItself) {
  RigidBody* crate = Body(Box("Crate", Vec3(0, 0.5f, 2)), 5);
  ContactProbe* probe = Probe(mover->object(), "player");
  Steps(10);
  Walk(Vec3(0, 0, 0.1f), 20);
  ASSERT_FALSE(probe->capsuleHits.empty());
  bool hitCrate = false;
  for (const CapsuleHit& h : probe->capsuleHits) {
    if (h.collider->name() != "Crate") continue;
    hitCrate = true;
    EXPECT_EQ(h.rigidbody, crate);
    EXPECT_NEAR(h.normal.z, -1, 0.05f);
    EXPECT_NEAR(h.point.z, 1.5f, 0.02f);
    // The direction is that of the whole step, pull included: 0.1 / sqrt(0.1² + 0.2²) = 0.447.
    EXPECT_NEAR(h.moveDirection.z, 0.45f, 0.05f);
  }
  EXPECT_TRUE(hitCrate);
  EXPECT_NEAR(crate->transform().position().z, 2, 1e-3f);  // blocked, not pushed
}

TEST_F(CapsuleMoverTest, WalkingIntoALooseBodyPushesItButStandingOnOneDoesNot) {
  auto* shover = mover->object().AddComponent<Shover>();
  RigidBody* ball = Body(Ball("Ball", Vec3(0, 0.3f, 2), 0.3f), 0.2f);
  Steps(10);
  Walk(Vec3(0, 0, 0.1f), 40);
  EXPECT_GT(shover->pushes, 0);
  EXPECT_GT(ball->transform().position().z, 4);

  RigidBody* step = Body(Box("Step", Vec3(10, 0.1f, 0), Vec3(2, 0.2f, 2)), 5);
  mover->transform().SetPosition(Vec3(10, 1.5f, 0));
  Steps(10);
  Walk(Vec3(0), 20);
  // Clears whatever was counted while landing, so that only standing still is measured.
  shover->pushes = 0;
  Walk(Vec3(0), 10);
  EXPECT_EQ(mover->collisionFlags, CollisionFlags::Below);
  EXPECT_EQ(shover->pushes, 0);
  EXPECT_NEAR(step->transform().position().x, 10, 0.01f);
}

}  // namespace

ENGINE_REGISTER(Shover) {}

}  // namespace engine::test
