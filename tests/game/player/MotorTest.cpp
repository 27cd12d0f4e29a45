/*
 * Feeds axes and buttons to the player's motor and checks what comes of them: distance covered,
 * footsteps, jumps and pushes against loose bodies. The fixture leaves the player standing on a
 * flat floor; a test then sets the input, runs steps of 1/50 s and compares positions or the
 * motor's fields. Axis values hold until they are set again, so a test with several cases has to
 * set them anew for each. CrateTest puts boxes into the same world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/player/PlayerFixture.h"

namespace game::test {
namespace {

using engine::Input;
using engine::Vec3;

using MotorTest = PlayerFixture;

// Leaves out height, so that settling on the floor does not count as movement.
float HorizontalDistance(Vec3 a, Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

TEST_F(MotorTest, RunsAtTheRunSpeedAlongTheWayTheBodyFaces) {
  ASSERT_TRUE(mover->isGrounded);
  look->SetEnabled(false);  // it would turn the body back
  body->transform().SetEulerAngles({0, 90, 0});  // facing +x
  Vec3 start = body->transform().position();
  Input::SetAxis("Vertical", 1);
  Run(1);
  Vec3 end = body->transform().position();
  // One second at 9 units per second, in 50 steps of 0.18. The tolerance leaves room for about two
  // steps.
  EXPECT_NEAR(end.x - start.x, 9, 0.35f);
  EXPECT_NEAR(end.z - start.z, 0, 0.05f);
  EXPECT_TRUE(mover->isGrounded);

  // Letting go stops at once: no sliding.
  Input::SetAxis("Vertical", 0);
  // Five steps to come to rest; the 25 after them must not move the body by more than a hundredth.
  Run(0.1f);
  Vec3 stop = body->transform().position();
  Run(0.5f);
  EXPECT_NEAR(HorizontalDistance(stop, body->transform().position()), 0, 0.01f);
}

TEST_F(MotorTest, FootstepsSoundAtAWalkersPaceAndNotStandingStill) {
  engine::AudioSystem audio{world};
  auto* source = body->AddComponent<engine::AudioSource>();
  // Keeps the source from playing by itself, which would be counted as a footstep.
  source->playOnAwake = false;
  motor->m_AudioSource = source;
  motor->m_FootstepSounds = {engine::AudioClip::Get("step"), engine::AudioClip::Get("step2"),
                             engine::AudioClip::Get("step3")};
  // The cast holds only while the audio system runs on the null backend, which records the clips
  // played instead of sounding them.
  auto& output = static_cast<engine::NullAudioBackend&>(audio.backend());
  look->SetEnabled(false);
  struct Case {
    const char* what;
    float forward, sideways;
    size_t least, most;  // footsteps in two seconds
  } cases[] = {{"standing", 0, 0, 0, 0}, {"ahead", 1, 0, 3, 16}, {"sideways", 0, 1, 3, 16}, {"diagonally", 1, 1, 3, 16}};
  for (const Case& c : cases) {
    Input::SetAxis("Vertical", c.forward);
    Input::SetAxis("Horizontal", c.sideways);
    // Half a second at the new input lets the last case's movement run out. Clearing afterwards
    // leaves just the next two seconds to be counted.
    Run(0.5f);
    output.ClearPlayed();
    Run(2);
    const size_t steps = output.PlayedClips().size();
    EXPECT_GE(steps, c.least) << c.what;
    // For "standing" this is the check that matters, since a count is never below 0. For the
    // moving cases the range is wide on purpose: 3 to 16 in two seconds is 1.5 to 8 a second.
    EXPECT_LE(steps, c.most) << c.what;
  }
  Input::SetAxis("Vertical", 0);
  Input::SetAxis("Horizontal", 0);
}

TEST_F(MotorTest, DiagonalInputIsNotNormalised) {
  Vec3 start = body->transform().position();
  Input::SetAxis("Vertical", 1);
  Input::SetAxis("Horizontal", 1);
  Run(1);
  // Full input on both axes covers 9 * 1.414, about 12.7 units, in a second. Normalising the
  // movement would bring it down to 9 and fail here.
  EXPECT_NEAR(HorizontalDistance(start, body->transform().position()), 9 * std::sqrt(2.0f), 0.4f);
  EXPECT_NEAR(glm::length(motor->m_Input), 1, 1e-4f);  // the recorded input is clamped
}

TEST_F(MotorTest, SelfieSpeedMirrorsTheStickAndOthersDoNot) {
  struct Case {
    float speed;
    float inverse;
  };
  for (Case c : {Case{5, -1}, Case{9, 1}, Case{27, 1}}) {
    motor->SetWalkSpeed(c.speed);
    EXPECT_EQ(motor->GetSpeed(), c.speed);
    EXPECT_EQ(motor->inverseDirection, c.inverse) << c.speed;
  }
  // The loop above left the speed at 27.
  motor->SetWalkSpeed(5);
  Vec3 start = body->transform().position();
  Input::SetAxis("Vertical", 1);
  Run(1);
  EXPECT_NEAR(body->transform().position().z - start.z, -5, 0.3f);
}

TEST_F(MotorTest, JumpPressedInTheAirIsPerformedOnLanding) {
  Input::SetButton("Jump", true);
  Step();
  Input::SetButton("Jump", false);
  // Ten steps, few enough that the player is still in the air.
  Run(0.2f);
  ASSERT_FALSE(mover->isGrounded);
  EXPECT_TRUE(motor->m_Jumping);

  // A second press while still rising waits for the ground.
  Input::SetButton("Jump", true);
  Step();
  Input::SetButton("Jump", false);
  EXPECT_TRUE(motor->m_Jump);
  float peak = 0;
  bool landed = false, jumpedAgain = false;
  // Gives up after 200 steps, four seconds, if no second jump comes.
  for (int n = 0; n < 200 && !jumpedAgain; ++n) {
    Step();
    peak = std::max(peak, body->transform().position().y);
    if (mover->isGrounded) landed = true;
    // A second take-off needs three things: the ground was touched, the waiting press was used up,
    // and the speed points upward. `landed` stays set, because the player may have left the ground
    // again by the time this is checked.
    if (landed && !motor->m_Jump && motor->m_MoveDir.y > 0) jumpedAgain = true;
  }
  EXPECT_TRUE(jumpedAgain);
  // The fixture sets the player down from a height of 1, so 1.5 is out of reach without a jump.
  EXPECT_GT(peak, 1.5f);
}

class CrateTest : public MotorTest {
 protected:
  // With `at.y` at 0.5 the unit box rests on the floor, whose top is at 0. The world owns the body
  // returned.
  engine::RigidBody* Crate(Vec3 at, const char* tag = "Phzx") {
    engine::SceneObject* crate = world.CreateObject("Crate");
    crate->tag = tag;
    crate->transform().SetPosition(at);
    crate->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    auto* rb = crate->AddComponent<engine::RigidBody>();
    rb->mass = 2;  // a light box: a tenth of the walking speed per step must beat its friction
    return rb;
  }
};

// A loose crate gives way; a parked vehicle (its body or a tyre), however
// light, stays where it is.
TEST_F(CrateTest, WalkingIntoACratePushesItButNotAVehicle) {
  for (const char* tag : {"Phzx", "Car", "Wheel"}) {
    SCOPED_TRACE(tag);
    // The last round walked the player forward, so each tag starts again from the same place.
    body->transform().SetPosition({0, 1, 0});
    engine::RigidBody* crate = Crate({0, 0.5f, 2}, tag);
    Input::SetAxis("Vertical", 0);
    // Player and crate come to rest before the position is noted, so settling is not taken for a
    // push.
    Run(0.3f);
    Vec3 before = crate->transform().position();
    Input::SetAxis("Vertical", 1);
    // The crate's near face is 1.5 ahead and the capsule's radius 0.4, so at 9 units per second
    // they meet after about 0.12 s and the rest of the second is pushing.
    Run(1);
    bool loose = std::string(tag) == "Phzx";
    if (loose)
      EXPECT_GT(crate->transform().position().z - before.z, 0.2f);
    else
      EXPECT_LT(HorizontalDistance(before, crate->transform().position()), 0.01f);
    world.Destroy(&crate->object());
  }
}

TEST_F(CrateTest, StandingOnACrateDoesNotPushIt) {
  engine::RigidBody* crate = Crate({0, 0.5f, 0});
  // The crate's top is at 1 and the capsule reaches 0.9 below its centre, so the player drops
  // about 0.3 onto it.
  body->transform().SetPosition({0, 2.2f, 0});
  Run(1);
  ASSERT_TRUE(mover->isGrounded);
  // Equality, not a bit test: a contact at the side as well would make this a different case.
  ASSERT_EQ(motor->m_CollisionFlags, engine::CollisionFlags::Below);
  Vec3 before = crate->transform().position();
  Run(1);
  EXPECT_NEAR(HorizontalDistance(before, crate->transform().position()), 0, 0.01f);
  EXPECT_LT(glm::length(crate->velocity), 0.05f);
}

}  // namespace
}  // namespace game::test
