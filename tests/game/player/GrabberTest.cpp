// What the first-person camera looks at: the HUD's context buttons, the
// object in view, and grabbing a crate back out of the removal queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/economy/GunId.h"
#include "game/player/Grabber.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Vec3;
using Buttons = Grabber::Buttons;
using Weapon = Grabber::Selected;

// Pins the table from tag and selected weapon to buttons. A tag alone does not settle it: "Ammo"
// offers the purchase with the pistol but nothing with bare hands or a grenade, "Nade" does so
// with the grenade but not the pistol, and "Phzx" offers the grab to bare hands but not with the
// pistol.
TEST(GrabberButtons, EachTagShowsItsButtonForTheSelectedWeapon) {
  const Weapon hands{};
  const Weapon pistol{WeaponType::Pistol, "Pistol_Rig"};
  const Weapon grenade{WeaponType::Grenade, "Grenade_Rig"};
  struct Case {
    const char* tag;
    Weapon weapon;
    Buttons shown;
  } cases[] = {
      {"Money", hands, {.money = true}},
      {"WPN", pistol, {.weaponBuy = true}},
      {"Ammo", pistol, {.ammoBuy = true}},
      {"Ammo", hands, {}},
      {"Ammo", grenade, {}},
      {"Nade", grenade, {.ammoBuy = true}},
      {"Nade", pistol, {}},
      {"Phzx", hands, {.grab = true}},
      {"NPC", hands, {.grab = true}},
      {"Phzx", pistol, {}},
      {"HDoor", pistol, {.door = true}},
      {"Propt", hands, {.garage = true}},
      {"Untagged", hands, {}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Grabber::ButtonsFor(c.tag, c.weapon) == c.shown) << c.tag << " with " << c.weapon.name;
}

class GrabberTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 60.0f;

  // Builds the scene in code: the HUD, the game manager, and a player whose eyes carry camera,
  // look and grabber. One frame runs before the test body starts.
  GrabberTest() {
    engine::Log::SetStderr(false);
    engine::PhysicsWorld::Attach(world);
    MakeHud();
    world.CreateObject("GameManager")->AddComponent<GameManager>();
    SceneObject* body = world.CreateObject("Player");
    eyes = world.CreateObject("Eyes");
    eyes->transform().SetParent(&body->transform(), false);
    eyes->transform().SetLocalPosition({0, 1.6f, 0});
    eyes->AddComponent<engine::Camera>();
    eyes->AddComponent<Look>();
    grabber = eyes->AddComponent<Grabber>();
    SceneObject* anchor = world.CreateObject("GrabAnchor");
    // At eye height and two units ahead. The anchor is kinematic, so neither gravity nor a held
    // crate's weight moves it.
    anchor->transform().SetPosition({0, 1.6f, 2});
    auto* anchorBody = anchor->AddComponent<engine::RigidBody>();
    anchorBody->isKinematic = true;
    player = body->AddComponent<PlayerController>();
    player->grabBody = anchorBody;
    world.Frame(kFrame);
  }

  /// A one-unit box tagged `tag`, `distance` ahead of the eyes.
  SceneObject* Thing(const char* tag, float distance, bool loose = false) {
    SceneObject* o = world.CreateObject(tag);
    o->tag = tag;
    // 1.6 is the height of the eyes, so the box is centred on the line of view. Its near face is
    // half a unit closer than `distance`.
    o->transform().SetPosition({0, 1.6f, distance});
    o->AddComponent<engine::BoxCollider>();
    // Without gravity a loose crate does not fall out of the line of view between frames.
    if (loose) o->AddComponent<engine::RigidBody>()->useGravity = false;
    // Tests may query the view directly after this call, so the new box goes through a frame
    // first.
    world.Frame(kFrame);
    return o;
  }

  // The cast drops a part frame. The 0.2 s used by the tests is about a dozen frames, which leaves
  // room for more than one look at ten a second.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) world.Frame(kFrame);
  }

  // Owns the objects; the pointers below are borrowed from it and last no longer than the objects
  // do.
  engine::World world;
  UIManager* ui = nullptr;
  SceneObject* eyes = nullptr;
  Grabber* grabber = nullptr;
  PlayerController* player = nullptr;

 private:
  // The buttons start switched off, so one found on was switched on during the test.
  void MakeHud() {
    ui = world.CreateObject("Hud")->AddComponent<UIManager>();
    auto button = [&](const char* name) {
      SceneObject* b = world.CreateObject(name);
      b->SetActive(false);
      return b;
    };
    ui->moneyButton = button("Money");
    ui->weaponBuyButton = button("BuyWeapon");
    ui->ammoButton = button("BuyAmmo");
    ui->grabBtn = button("Grab");
    ui->doorBtn = button("Door");
    ui->garageBtn = button("Garage");
  }
};

TEST_F(GrabberTest, LookingAtThingsShowsTheirButtonsTenTimesASecond) {
  SceneObject* crate = Thing("Phzx", 5);
  Run(0.2f);
  EXPECT_TRUE(ui->grabBtn->activeSelf());  // the player starts with bare hands
  EXPECT_FALSE(ui->moneyButton->activeSelf());
  // The crate has to go first: at 5 ahead it would stand in front of the money at 8. The grab
  // button must then go off as the money button comes on.
  world.DestroyImmediate(crate);
  Thing("Money", 8);
  Run(0.2f);
  EXPECT_FALSE(ui->grabBtn->activeSelf());
  EXPECT_TRUE(ui->moneyButton->activeSelf());
}

TEST_F(GrabberTest, AWeaponAlreadyBoughtOffersNoBuyButton) {
  SceneObject* rifle = Thing("WPN", 5);
  auto* gun = rifle->AddComponent<GunId>();
  gun->bought = false;
  Run(0.2f);
  EXPECT_TRUE(ui->weaponBuyButton->activeSelf());
  // The flag changes while the same rifle stays in view, so the button has to follow the gun's
  // state and not just a change of object.
  gun->bought = true;
  Run(0.2f);
  EXPECT_FALSE(ui->weaponBuyButton->activeSelf());
}

TEST_F(GrabberTest, BeyondReachNothingShows) {
  // The ray ends 21 units ahead, while the near face of this box is at 22.
  Thing("HDoor", 22.5f);  // the ray starts one unit ahead and reaches 20
  Run(0.2f);
  EXPECT_FALSE(ui->doorBtn->activeSelf());
}

TEST_F(GrabberTest, WhileHoldingOnlyTheGrabButtonShows) {
  // Set by hand with nothing held: the flag alone decides, even with money in plain view.
  grabber->IsGrabbing = true;
  Thing("Money", 5);
  Run(0.2f);
  EXPECT_FALSE(ui->moneyButton->activeSelf());
  EXPECT_TRUE(ui->grabBtn->activeSelf());  // as the drop button
}

TEST_F(GrabberTest, ObjectInViewIsOnTheGrabLayersOnly) {
  SceneObject* crate = Thing("Phzx", 5);
  EXPECT_EQ(grabber->GetObjectInView().Get(), crate);
  // The layer field is a bit mask. 1 << 5 lacks bit 0, so the crate no longer counts, and the new
  // mask applies at the next call without a frame in between.
  grabber->grabLayer = 1 << 5;  // the crate is on the default layer 0
  EXPECT_EQ(grabber->GetObjectInView().Get(), nullptr);
}

TEST_F(GrabberTest, GrabbingADroppedCrateAgainTakesItOutOfTheRemovalQueue) {
  SceneObject* crate = Thing("Phzx", 5, true);
  auto* body = crate->GetComponent<engine::RigidBody>();
  // A reference, so the counts below read the live queue and not a copy.
  auto& queue = GameManager::Instance->grabRbs;
  player->Grab();
  ASSERT_TRUE(grabber->IsGrabbing);
  player->Drop();
  EXPECT_FALSE(grabber->IsGrabbing);
  // Exactly one entry: dropping queues the body, and does not queue it twice.
  EXPECT_EQ(std::count(queue.begin(), queue.end(), body), 1);
  world.Frame(kFrame);
  player->Grab();
  EXPECT_TRUE(grabber->IsGrabbing);
  // The entry and the scheduled call both have to go, or a removal could still come due while the
  // crate is back in the player's hands.
  EXPECT_EQ(std::count(queue.begin(), queue.end(), body), 0);
  EXPECT_FALSE(GameManager::Instance->IsInvoking("DestroyLastRigidBody"));
}

TEST(PlayerTemplate, TheCameraLooksAndGrabs) {
  engine::Log::SetStderr(false);
  engine::World world;
  engine::PhysicsWorld::Attach(world);
  // Has to exist before the load, so that its lines can explain a template that fails to load.
  engine::LogCapture log;
  auto player = engine::Template::Load("templates/player/player.json");
  ASSERT_TRUE(player) << ::testing::PrintToString(log.Lines());
  SceneObject* rig = player->Instantiate();
  ASSERT_TRUE(rig);
  auto* grabber = rig->GetComponentInChildren<Grabber>(true);
  ASSERT_TRUE(grabber);
  // Look and camera are sought on the grabber's own object, the arrangement the fixture above
  // builds by hand.
  EXPECT_TRUE(grabber->GetComponent<Look>());
  EXPECT_TRUE(grabber->GetComponent<engine::Camera>());
  EXPECT_EQ(grabber->grabDistance, 20);
  EXPECT_EQ(grabber->grabLayer & (1 << 2), 0);  // "Ignore Raycast"
  // Bit 0 is the default layer, where the crates of the tests above lie; a mask without it would
  // find none of them.
  EXPECT_NE(grabber->grabLayer & 1, 0);
}

}  // namespace
}  // namespace game::test
