// What the game adds to every vehicle: breaking fences and trees, the finish
// line, the horn, and the stunt score on the HUD.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/StuntDetector.h"
#include "game/core/VehicleHooks.h"
#include "game/fx/AudioManager.h"
#include "tests/game/vehicles/DrivingFixture.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

class VehicleHooksTest : public DrivingTest {
 protected:
  VehicleHooksTest() {
    SceneObject* o = world.CreateObject("AudioManager");
    o->AddComponent<engine::AudioSource>()->playOnAwake = false;
    audioManager = o->AddComponent<AudioManager>();
    // With a single clip in the list, whichever one is picked is "horn", the name the horn test
    // counts.
    audioManager->horns = {engine::AudioClip::Get("horn")};
    audioManager->collisionHits = {engine::AudioClip::Get("crash")};
  }

  /// A fence across the road `z` ahead: the solid board and its "Fence" trigger.
  SceneObject* Fence(float z) {
    SceneObject* fence = Box("Fence", {0, 0.55f, z}, {6, 1.1f, 0.1f});
    SceneObject* trigger = world.CreateObject("Collider");
    trigger->tag = "Fence";
    // Parented without keeping its world pose, the trigger lands on the board's centre instead of
    // staying at the world's origin.
    trigger->transform().SetParent(&fence->transform(), false);
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->size = {6.2f, 1.4f, 0.8f};
    box->isTrigger = true;
    return fence;
  }

  /// A tree `z` ahead, with the "Hit" trigger under its "Tree" root.
  SceneObject* Tree(float z) {
    SceneObject* tree = world.CreateObject("Tree");
    tree->tag = "Tree";
    tree->transform().SetPosition({0, 0, z});
    auto* trunk = tree->AddComponent<engine::BoxCollider>();
    trunk->size = {0.5f, 3, 0.5f};
    trunk->center = {0, 1.5f, 0};
    SceneObject* hit = world.CreateObject("Hit");
    hit->transform().SetParent(&tree->transform(), false);
    // The trigger is raised by its transform and the trunk by its collider's centre, but both span
    // heights 0 to 3. At 1.2 wide against 0.5, the trigger is met 0.35 before the solid trunk.
    hit->transform().SetLocalPosition({0, 1.5f, 0});
    auto* box = hit->AddComponent<engine::BoxCollider>();
    box->size = {1.2f, 3, 1.2f};
    box->isTrigger = true;
    return tree;
  }

  /// The car driven at `speed` toward +z for a second.
  void Launch(MobileInputGet& car, float speed) {
    // The speed is given once and not held up, so the car may be somewhat slower when it reaches
    // something.
    Root(car).rigidBody->velocity = Vec3(0, 0, speed);
    Run(1);
  }

  AudioManager* audioManager = nullptr;
};

TEST_F(VehicleHooksTest, FencesBreakAtAnySpeedAndTreesOnlyAboveTwentyFive) {
  struct Case {
    bool tree;
    float speed;
    bool breaks;
  } cases[] = {{false, 4, true}, {true, 20, false}, {true, 30, true}};
  for (const Case& k : cases) {
    MobileInputGet* car = AtHand("pickup.json", {0, 1, -40});
    // Places the obstacle 0.3 seconds of travel beyond a fixed gap, so each is reached well within
    // the second Launch runs. The tree at speed 20 stands 9.5 ahead, the one at 30 stands 12.5
    // ahead, and the fence at 4 stands 4.4 ahead.
    SceneObject* thing = k.tree ? Tree(-40 + 3.5f + k.speed * 0.3f) : Fence(-40 + 3.2f + k.speed * 0.3f);
    Step();
    Launch(*car, k.speed);
    // Something broken is deactivated, not destroyed, so the pointer can still be read here and
    // destroyed below.
    EXPECT_EQ(!thing->activeSelf(), k.breaks) << (k.tree ? "tree at " : "fence at ") << k.speed;
    world.DestroyImmediate(&car->object());
    world.DestroyImmediate(thing);
    Step();
  }
}

TEST_F(VehicleHooksTest, OnlyTheCarDrivenEndsTheMarkedRoute) {
  SceneObject* marker = world.CreateObject("WorldMarker");
  gm->worldMarker = marker;
  gm->ShowMarker = true;
  SceneObject* finish = world.CreateObject("Finish");
  finish->tag = "Finish";
  finish->transform().SetParent(&marker->transform(), false);
  finish->transform().SetPosition({0, 1, 0});
  auto* box = finish->AddComponent<engine::BoxCollider>();
  box->size = {4, 4, 4};
  box->isTrigger = true;

  // Stands inside the finish trigger for half a second, so the marker has to survive a real
  // overlap. It is removed afterwards to leave the way free for the driven car.
  MobileInputGet* parked = Vehicle("hatchback.json", {0, 1, 0});  // a car nobody drives
  Run(0.5f);
  EXPECT_TRUE(gm->ShowMarker);
  world.DestroyImmediate(&parked->object());
  // The trigger reaches from z -2 to 2, so from -20 the car's centre has 18 to go, which a second
  // at speed 20 just covers.
  MobileInputGet* car = AtHand("sports.json", {0, 1, -20});
  gm->EnterCar();
  Launch(*car, 20);
  EXPECT_FALSE(gm->ShowMarker);
}

TEST_F(VehicleHooksTest, TheHornSoundsNowAndThenWhileTheVehicleIsOn) {
  MobileInputGet* car = Vehicle("police.json", {0, 1, 0});
  auto* hooks = car->GetComponent<VehicleHooks>();
  ASSERT_TRUE(hooks && hooks->IsInvoking("Honk"));
  auto& output = static_cast<engine::NullAudioBackend&>(audio.backend());
  // Forgets whatever sounded while the car was being set up, so the count below covers just the
  // twenty seconds that follow.
  output.ClearPlayed();
  Run(20);  // the first honk comes within 10 to 19 s, and schedules the next
  EXPECT_TRUE(hooks->IsInvoking("Honk"));
  const std::vector<std::string> played = output.PlayedClips();
  EXPECT_GE(std::count(played.begin(), played.end(), "horn"), 1);
  car->object().SetActive(false);
  // Switching the vehicle off must also cancel the pending honk, or a hidden car would go on
  // sounding.
  EXPECT_FALSE(hooks->IsInvoking("Honk"));
}

TEST_F(VehicleHooksTest, StuntScoresReachTheHudWithGroupedWholePoints) {
  // Points are rounded, not cut: 999.4 gives 999 and 1234.5 goes up to 1,235, where rounding
  // halves to the even number would give 1,234. The last case needs two separators.
  for (auto [total, text] : {std::pair{0.0f, "分数: 0"}, {999.4f, "分数: 999"}, {1234.5f, "分数: 1,235"},
                             {1234567.0f, "分数: 1,234,567"}})
    EXPECT_EQ(VehicleHooks::ScoreText(total), text) << total;

  MobileInputGet* car = AtHand("sports.json");
  auto* stunts = car->GetComponent<engine::StuntDetector>();
  ASSERT_TRUE(stunts->onScore);
  // Calls the detector's callback by hand, so the path from score to HUD text is tested without
  // driving a stunt.
  stunts->onScore(2500);
  EXPECT_EQ(ui->stuntScoreText->text, "分数: 2,500");
  EXPECT_EQ(ui->lastScore, 2500);
}

}  // namespace
}  // namespace game::test
