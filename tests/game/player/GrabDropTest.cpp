/*
 * Has the player grab, drop and throw a crate in a running physics world. Grab ties the crate
 * ahead to an anchor by a spring joint and sets the grabber's flag; Drop clears both, puts the
 * body in the world manager's grabRbs list and, with a Thrower on the player, may send it flying.
 * The handles on the player change within the call, while removed joints and destroyed objects go
 * only at the end of a frame, so the tests take a step before looking for those.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/SpringJoint.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/player/Grabber.h"
#include "game/player/Thrower.h"
#include "tests/game/player/PlayerFixture.h"

namespace game::test {
namespace {

// A crate straight ahead of the camera, the grab anchor between them, and the
// world manager that keeps the queue of dropped bodies.
class GrabDropTest : public PlayerFixture {
 protected:
  GrabDropTest() {
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    grabber = eyes->AddComponent<Grabber>();
    player->gb = grabber;
    engine::SceneObject* anchor = world.CreateObject("GrabAnchor");
    anchor->transform().SetParent(&eyes->transform(), false);
    anchor->transform().SetLocalPosition({0, 0, 2});
    auto* anchorBody = anchor->AddComponent<engine::RigidBody>();
    // A kinematic anchor is moved by its transform and not by forces, so the spring pulls the
    // crate towards it and never the anchor towards the crate.
    anchorBody->isKinematic = true;
    player->grabBody = anchorBody;
    engine::SceneObject* crate = world.CreateObject("Crate");
    crate->tag = "Phzx";
    crate->transform().SetPosition(eyes->transform().position() + engine::Vec3(0, 0, 4));
    crate->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    crateBody = crate->AddComponent<engine::RigidBody>();
    // Without its weight the crate stays level with the eyes and in front of the camera until it
    // is grabbed.
    crateBody->useGravity = false;
    // One frame lets the new components start before the first grab.
    Step();
  }

  bool Queued() const { return std::find(gm->grabRbs.begin(), gm->grabRbs.end(), crateBody) != gm->grabRbs.end(); }

  GameManager* gm = nullptr;
  Grabber* grabber = nullptr;
  engine::RigidBody* crateBody = nullptr;
};

TEST_F(GrabDropTest, DroppingQueuesTheCrateAndGrabbingItAgainTakesItBack) {
  player->Grab();
  ASSERT_EQ(player->grabbedRB.Get(), crateBody);
  ASSERT_TRUE(player->grabbedSpring);
  EXPECT_EQ(player->grabbedSpring->spring, 5000);
  EXPECT_EQ(player->grabbedSpring->maxDistance, 0.01f);
  EXPECT_FALSE(player->grabbedSpring->autoConfigureConnectedAnchor);
  EXPECT_TRUE(grabber->IsGrabbing);

  player->Drop();
  EXPECT_FALSE(grabber->IsGrabbing);
  EXPECT_FALSE(player->grabbedRB);
  EXPECT_TRUE(Queued());
  // The player's handle is already empty, but the joint itself stays on the crate until the frame
  // ends.
  Step();
  EXPECT_EQ(crateBody->object().GetComponent<engine::SpringJoint>(), nullptr);

  player->Grab();
  EXPECT_EQ(player->grabbedRB.Get(), crateBody);
  // A body in the hands is not in the list as well: grabbing takes out what dropping put in.
  EXPECT_FALSE(Queued());
}

// A district streaming out while its crate is carried destroys the crate in
// the player's hands: the grab ends by itself and the drop button goes.
TEST_F(GrabDropTest, TheHeldCrateDestroyedEndsTheGrab) {
  player->Grab();
  ASSERT_TRUE(grabber->IsGrabbing);
  // The crate's body goes with it, so crateBody must not be used after the next step.
  world.Destroy(&crateBody->object());
  Step();  // gone at the end of this frame
  // The player needs a frame of its own in which the crate is already gone to notice the loss.
  Step();
  EXPECT_FALSE(grabber->IsGrabbing);
  EXPECT_FALSE(player->grabbedSpring);
  EXPECT_TRUE(gm->grabRbs.empty());
}

TEST_F(GrabDropTest, NothingInViewOrNothingHeldDoesNothing) {
  player->Drop();
  EXPECT_TRUE(gm->grabRbs.empty());
  eyes->transform().SetLocalRotation(engine::math::Euler(0, 180, 0));
  // Look is switched off so that it cannot turn the eyes forward again.
  look->SetEnabled(false);
  player->Grab();
  EXPECT_FALSE(player->grabbedRB);
  EXPECT_FALSE(grabber->IsGrabbing);
}

TEST_F(GrabDropTest, LettingGoThrowsAlongTheViewUnlessLookingSteeplyDown) {
  auto* thrower = body->AddComponent<Thrower>();
  engine::AudioSystem audio{world};
  engine::SceneObject* sounds = world.CreateObject("AudioManager");
  sounds->AddComponent<engine::AudioSource>()->playOnAwake = false;
  sounds->AddComponent<AudioManager>()->throwSound = engine::AudioClip::Get("throw");
  auto& output = static_cast<engine::NullAudioBackend&>(audio.backend());
  // A positive pitch looks down. Level and 30 degrees up both throw, while 70 degrees down lets
  // the crate simply drop.
  const struct {
    float pitch;
    bool thrown;
  } cases[] = {{0, true}, {-30, true}, {70, false}};
  for (auto c : cases) {
    look->pitch = c.pitch;
    // Gives the eyes time to reach the new pitch before the crate is placed along their view.
    Run(0.5f);
    // The last case may have sent the crate away, so it is stopped and set 4 units ahead along the
    // new line of sight.
    crateBody->velocity = engine::Vec3(0);
    crateBody->transform().SetPosition(eyes->transform().position() + eyes->transform().forward() * 4.0f);
    Step();
    player->Grab();
    ASSERT_TRUE(player->grabbedRB) << c.pitch;
    Step();
    // Clearing the record here leaves only the sounds made by the drop.
    output.ClearPlayed();
    player->Drop();
    Step();
    EXPECT_EQ(output.PlayedClips(), c.thrown ? std::vector<std::string>{"throw"} : std::vector<std::string>{})
        << c.pitch;
    const engine::Vec3 forward = eyes->transform().forward();
    const float along = glm::dot(crateBody->velocity, forward);
    if (c.thrown) {
      // The throw is the view direction times throwSpeed plus lift straight up. Measured along the
      // view, the lift counts only by the view's upward part: nothing when level, and half of it
      // at 30 degrees up, where forward.y is 0.5.
      EXPECT_NEAR(along, thrower->throwSpeed + thrower->lift * forward.y, 1.0f) << c.pitch;
      // Nothing but the view and the lift: one step of gravity and drag apart.
      const engine::Vec3 thrown = forward * thrower->throwSpeed + engine::Vec3(0, thrower->lift, 0);
      EXPECT_LT(glm::length(crateBody->velocity - thrown), 0.5f) << c.pitch;
    } else {
      // The bound is not zero because the spring has already had a step in which to pull on the
      // crate.
      EXPECT_LT(glm::length(crateBody->velocity), 3.0f) << c.pitch;
    }
  }
}

}  // namespace
}  // namespace game::test
