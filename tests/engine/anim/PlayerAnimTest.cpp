/*
 * Plays the game's own player controller on a small copy of the player's hierarchy and measures
 * how the arm rig moves. The animator sits on the root and its curves reach the rig through
 * AnimatedTransform, so a test sets parameters on the one and reads the local position of the
 * other. Limits are loose bounds on the motion, not exact key values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnimTestKit.h"
#include "engine/anim/AnimatedTransform.h"
#include "engine/content/Assets.h"

namespace engine::test {
namespace {

// The player's object as the template builds it: the animator on "Player",
// the arm rig two levels down with its two arms.
class PlayerAnimTest : public AnimTest {
 protected:
  PlayerAnimTest() {
    SceneObject* player = world.CreateObject("Player");
    SceneObject* camera = Child(*player, "FPSCamera", Vec3(0, 0.7f, 0));
    rig = Child(*camera, "ArmRig", Vec3(0));
    rig->AddComponent<AnimatedTransform>();
    Child(*rig, "ArmL", Vec3(-0.25f, -0.3f, 0.45f));
    Child(*rig, "ArmR", Vec3(0.25f, -0.3f, 0.45f));
    anim = player->AddComponent<Animator>();
    anim->controller = Assets::Load<AnimatorController>("anim/player.controller.json");
  }

  SceneObject* Child(SceneObject& parent, const char* name, Vec3 at) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetParent(&parent.transform(), false);
    o->transform().SetLocalPosition(at);
    return o;
  }

  Vec3 RigAt() const { return rig->transform().localPosition(); }

  // The rig's lowest and highest local position over `seconds` of frames.
  std::pair<Vec3, Vec3> Sweep(float seconds) {
    // Starts inverted so that the first frame replaces both ends. A time shorter than one frame
    // would return them as they are, low above high.
    Vec3 low(1e9f), high(-1e9f);
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      world.Frame(kDt);
      // Taken per axis, so the x and y of one corner can come from different frames.
      low = glm::min(low, RigAt());
      high = glm::max(high, RigAt());
    }
    return {low, high};
  }

  // Sweep cuts off a partial frame; 1.2 s gives 48 frames.
  static constexpr float kDt = 1.0f / 40;
  SceneObject* rig = nullptr;
  Animator* anim = nullptr;
};

TEST_F(PlayerAnimTest, WalkingBobsTheArmRigAndStoppingSettlesItBack) {
  // The controller is a content file; without it the checks below would only fail in confusing
  // ways.
  ASSERT_TRUE(anim->controller);
  LogCapture log;
  auto [stillLow, stillHigh] = Sweep(1.0f);
  EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle"));
  EXPECT_LT(glm::length(stillHigh - stillLow), 0.01f);  // breathing only

  anim->SetFloat("walkSpeed", 1);
  world.Frame(kDt);
  auto [low, high] = Sweep(1.2f);
  EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Walk"));
  EXPECT_GT(high.x, 0.008f);  // sways to either side
  EXPECT_LT(low.x, -0.008f);
  EXPECT_LT(low.y, -0.012f);  // and dips at the steps
  EXPECT_FLOAT_EQ(high.z, 0);

  anim->SetFloat("walkSpeed", 0);
  // Run only for its time, to let the walk fade out before the rig is read.
  Sweep(0.5f);
  EXPECT_TRUE(anim->GetCurrentStateInfo(0).IsName("Idle"));
  EXPECT_NEAR(RigAt().x, 0, 1e-4f);
  EXPECT_GT(RigAt().y, -0.007f);
  EXPECT_EQ(log.Count("Animator"), 0);  // every curve found its field
}

TEST_F(PlayerAnimTest, AimHoldsTheRigStillLowAndBackEvenWhileWalkingAndShowFxSwitchesItsLayer) {
  anim->SetFloat("walkSpeed", 1);
  anim->SetBool("Aim", true);
  // The way into the aiming pose is thrown away; only the second sweep, taken once the rig has
  // settled, must show no movement.
  Sweep(0.5f);
  auto [low, high] = Sweep(0.6f);
  EXPECT_LT(glm::length(high - low), 1e-5f);  // no bob
  EXPECT_NEAR(low.x, 0, 1e-4f);
  EXPECT_LT(low.y, -0.05f);
  EXPECT_LT(low.z, -0.05f);
  EXPECT_NEAR(rig->transform().localEulerAngles().z, 0, 1e-3f);

  anim->SetBool("Aim", false);
  auto [walkLow, walkHigh] = Sweep(1.0f);
  EXPECT_GT(walkHigh.x - walkLow.x, 0.016f);  // bobbing again, at the hip
  // Read at the end of the sweep, because walkLow still includes the first frames, when the rig
  // was on its way back from the aiming pose.
  EXPECT_GT(RigAt().z, -1e-4f);

  anim->SetBool("ShowFx", true);
  world.Frame(kDt);
  EXPECT_TRUE(anim->GetCurrentStateInfo(anim->GetLayerIndex("Fx")).IsName("On"));
  anim->SetBool("ShowFx", false);
  world.Frame(kDt);
  EXPECT_TRUE(anim->GetCurrentStateInfo(anim->GetLayerIndex("Fx")).IsName("Off"));
}

}  // namespace
}  // namespace engine::test
