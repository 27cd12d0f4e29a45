/*
 * Works the phone through the calls its keys make: ordering by video, buying with coins, opening
 * the apps and entering cheats. A video order has two stages, which the tests pull apart: the
 * click leaves a pending order in the world manager, and the reward runs it later, so time must
 * pass before vehicles are counted. Cheats answer within the call and need no frame. The scene is
 * new for each test, but inside a test the steps build on one another, since many codes are
 * switches whose answer depends on the state left by the one before.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/physics/BoxCollider.h"
#include "game/fx/AudioManager.h"
#include "tests/game/phone/PhoneFixture.h"

namespace game::test {
namespace {

using PhoneTest = PhoneFixture;

// --- Ordering and buying vehicles ---

TEST_F(PhoneTest, AnOrderArrivesFromTheSkyInFrontOfThePlayerOnceTheVideoIsWatched) {
  body->transform().SetRotation(engine::math::Euler(0, 90, 0));  // facing +x
  // A low roof over the player changes nothing: the drop point is 8 up regardless.
  SceneObject* roof = world.CreateObject("Roof");
  // The roof covers 2 units to each side of the player, so the drop point 7 ahead lies under open
  // sky.
  roof->transform().SetPosition({0, 3, 0});
  roof->AddComponent<engine::BoxCollider>()->size = {4, 0.2f, 4};
  const Vec3 from = body->transform().position();
  phone->Click_OrderKart();
  // Half the video's length, so a delivery at the click or during playback would show here.
  Run(0.5f);
  EXPECT_TRUE(Copies(kKart).empty()) << "delivered before the video ended";
  Run(0.7f);  // the video's 1 s, then the 0.1 s delay
  std::vector<SceneObject*> karts = Copies(kKart);
  ASSERT_EQ(karts.size(), 1u);
  EXPECT_FALSE(gm->currentOrder) << "the order ran and is no longer pending";
  Vec3 at = karts[0]->transform().position();
  // The spot is 7 ahead along the facing. With the player turned to +x, the whole distance falls
  // on x and z keeps its value.
  EXPECT_NEAR(at.x, from.x + 7, 0.3f);
  EXPECT_NEAR(at.z, from.z, 0.3f);
  // The look comes about 0.1 s after the drop, when free fall has taken only some 0.05 off the 8.
  // After half a second it would have taken about 1.2 and this check would fail, so keep the run
  // above short.
  EXPECT_GT(at.y, from.y + 7) << "dropped from 8 up, not placed under the roof";
}

/// A solid block of `size` standing on the floor with its base centred at `base`.
SceneObject* Block(engine::World& world, const char* name, Vec3 base, Vec3 size) {
  SceneObject* block = world.CreateObject(name);
  // The object's position is the middle of its box, so half the height is added to the base: a
  // block 3.3 high has its centre at 1.65 and its roof at 3.3.
  block->transform().SetPosition(base + Vec3(0, size.y / 2, 0));
  block->AddComponent<engine::BoxCollider>()->size = size;
  return block;
}

// The garage reaches from 6 to 14 ahead of the player and 3 to either side. The usual spot, 7
// ahead, is therefore just inside its front, and the order has to find another place.
TEST_F(PhoneTest, AnOrderFacingABuildingLandsOnOpenGroundBesideItNeverOnItsRoof) {
  body->transform().SetRotation(engine::math::Euler(0, 90, 0));  // facing +x
  const Vec3 from = body->transform().position();
  // A garage whose roof and open front sit where the vehicle would drop.
  Block(world, "Garage", {from.x + 10, 0, from.z}, {8, 3.3f, 6});
  Vec3 spot(0);
  for (int order = 0; order < 2; ++order) {
    SCOPED_TRACE(order == 0 ? "first order" : "second order, beside the first vehicle");
    const size_t before = Copies(kKart).size();
    phone->Click_OrderKart();
    Run(1.2f);
    std::vector<SceneObject*> karts = Copies(kKart);
    ASSERT_EQ(karts.size(), before + 1);
    // Copies keeps the world's order of objects, and the last entry is taken to be the newest
    // vehicle.
    Vec3 at = karts.back()->transform().position();
    // The extra 1 leaves room for the vehicle's own size. Straight ahead, a kart at 4.5 passes and
    // one at 5.5 fails.
    EXPECT_TRUE(at.x < from.x + 6 - 1 || std::abs(at.z - from.z) > 3 + 1) << "clear of the garage: " << at.x;
    // Heights are flattened to 0 so that only the distance over the ground counts. The limit of 8
    // also rules out a place straight behind the garage, which with the same margin would be at
    // 15, exactly 8 from the spot.
    EXPECT_LT(engine::math::Distance(Vec3(at.x, 0, at.z), Vec3(from.x + 7, 0, from.z)), 8) << "near the spot asked for";
    EXPECT_GT(at.y, from.y + 7) << "still dropped from the sky";
    // On the first pass spot is still the zero vector and means nothing, so only the second
    // vehicle is held to a distance from the first.
    if (order == 1) {
      EXPECT_GT(engine::math::Distance(Vec3(at.x, 0, at.z), Vec3(spot.x, 0, spot.z)), 2.5f);
    }
    spot = at;
    // A fall from about 9 units takes roughly 1.4 s. The first vehicle is on the ground well
    // before the second order looks for room beside it.
    Run(3);  // landed
  }
}

TEST_F(PhoneTest, AnOrderWithNoOpenGroundNearIsRefusedBeforeItIsPaidFor) {
  // The slab reaches 30 units each way from the player, with its underside at 2.6, so it leaves no
  // open sky near the usual spot.
  Block(world, "Hall", {0, 2.6f, 0}, {60, 0.3f, 60});  // a roof over everything round the player
  tips->Tips->object().SetActive(false);
  phone->Click_OrderKart();
  // No frame has run since the click, so the refusal comes from the click itself and not from the
  // end of a video.
  EXPECT_FALSE(gm->currentOrder) << "nothing to pay for";
  EXPECT_TRUE(tips->Tips->object().activeSelf());
  EXPECT_EQ(tips->Tips->text, "这里没有空地，无法送车");
  // The money is far above the chair's price, so an unchanged balance can only come from the lack
  // of ground.
  bank->MyMoney = 5000;
  phone->GetChair_Coins();
  // Longer than a video and the delivery delay together, so a late arrival would be caught too.
  Run(1.5f);
  EXPECT_EQ(bank->MyMoney, 5000);
  EXPECT_TRUE(Copies(kKart).empty());
  EXPECT_TRUE(Copies(kChair).empty());
}

TEST_F(PhoneTest, TheRewardRunsTheOrderStoredLastAndARefusedVideoDeliversNothing) {
  phone->Click_OrderKart();
  Run(0.3f);
  phone->Click_OrderLambo();  // while the first video still plays: it replaces the pending order
  // Long enough for a video started by the second click to end as well. One wedge and no kart then
  // show that the later order replaced the earlier one.
  Run(1.5f);
  EXPECT_TRUE(Copies(kKart).empty());
  EXPECT_EQ(Copies(kWedge).size(), 1u);
  // Calls the reward handler directly. The order was cleared when it ran, so there is nothing left
  // for a second reward to deliver.
  phone->VideogetCar();  // a reward granted twice delivers once
  Run(1.5f);
  EXPECT_EQ(Copies(kWedge).size(), 1u);

  engine::AdService::Configure(1, false);
  phone->Click_OrderKart();
  Run(2);
  EXPECT_TRUE(Copies(kKart).empty());
  EXPECT_TRUE(gm->currentOrder) << "still pending: the next watched video delivers it";

  engine::AdService::Configure(1, true);
  phone->Click_OrderKart();
  // The phone is switched off before a single frame has passed. Rewards are being granted again
  // and a kart is pending, so only the released video can explain why none arrives.
  phone->object().SetActive(false);  // the phone releases its videos
  Run(2);
  EXPECT_TRUE(Copies(kKart).empty());
}

TEST_F(PhoneTest, SpecialVehiclesAreSoldOnlyWhenTheBalanceExceedsThePrice) {
  struct Case {
    const char* what;
    bool chair;  // else the race car
    const char* vehicle;
    int balance;
    bool sold;
  };
  // Each pair sits on either side of a price. The comparison is strict: the race car costs 1000,
  // and a balance of exactly 1000 is refused while 1001 buys it and leaves 1. The chair costs 399
  // in the same way.
  const Case cases[] = {{"chair", true, kChair, 399, false},
                        {"chair", true, kChair, 400, true},
                        {"race car", false, kRacer, 1000, false},
                        {"race car", false, kRacer, 1001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " with " + std::to_string(c.balance));
    // The cases share one world and earlier vehicles stay in it, so each case is measured against
    // the count before it.
    const size_t before = Copies(c.vehicle).size();
    bank->MyMoney = c.balance;
    // A refusal leaves the notice showing, so it is hidden again before the next case.
    tips->Tips->object().SetActive(false);
    if (c.chair)
      phone->GetChair_Coins();
    else
      phone->GetFormulaCar_Coins();
    Run(0.1f);
    EXPECT_EQ(Copies(c.vehicle).size(), before + (c.sold ? 1 : 0));
    EXPECT_EQ(bank->MyMoney, c.sold ? 1 : c.balance);
    EXPECT_EQ(tips->Tips->object().activeSelf(), !c.sold);
    if (!c.sold) {
      EXPECT_EQ(tips->Tips->text, "您的金钱不足!");
    }
  }
}

TEST_F(PhoneTest, AVehicleThatCannotBeDeliveredIsNotPaidFor) {
  gm->O_Chair = nullptr;
  bank->MyMoney = 5000;
  phone->GetChair_Coins();
  // The balance would cover the price many times over, so keeping all of it shows that a missing
  // vehicle stops the sale before any money is taken.
  EXPECT_EQ(bank->MyMoney, 5000);
  // The list has 19 slots, so 99 lies past its end and -1 before its start. The titan is the only
  // vehicle in the list and thus the one to look for afterwards.
  gm->SpawnCar(99);  // no such garage id
  gm->SpawnCar(-1);
  Run(0.1f);
  EXPECT_TRUE(Copies(kTitan).empty());
}

TEST_F(PhoneTest, TheFreeCashVideoPaysEightThousandAndRefreshesTheMoney) {
  bank->MyMoney = 250;
  // The saved sum differs from the live one on purpose. Each grows by 8000 from its own start, 250
  // to 8250 and 900 to 8900; saving the live balance would have stored 8250.
  engine::Prefs::SetInt("SavedMoney", 900);
  phone->Click_GetFreeCoins();
  Run(1.1f);
  EXPECT_EQ(bank->MyMoney, 8250);
  EXPECT_EQ(engine::Prefs::GetInt("SavedMoney"), 8900);  // the reward is saved, the unsaved balance is not
}

TEST_F(PhoneTest, AppKeysShowAndHideTheirPanelsEachWithAClick) {
  // A local of the test, so it is destroyed before the fixture's world, which it refers to.
  engine::AudioSystem audio{world};
  engine::SceneObject* o = world.CreateObject("AudioManager");
  // The source must not play by itself, or the list of played clips would hold more than the key
  // presses.
  o->AddComponent<engine::AudioSource>()->playOnAwake = false;
  o->AddComponent<AudioManager>()->DigiButton = engine::AudioClip::Get("click");
  phone->Click_OpenCarApp(true);
  phone->Click_OpenCheatsApp(true);
  phone->Click_OpenCarApp(false);
  phone->Click_OpenCoinApp(true);
  phone->Click_OpenCoinApp(false);
  phone->Click_GetFreeCoins();
  EXPECT_FALSE(phone->carApp->activeSelf());
  EXPECT_TRUE(phone->cheatApp->activeSelf());
  EXPECT_FALSE(phone->coinApp->activeSelf());
  const std::vector<std::string> played = static_cast<engine::NullAudioBackend&>(audio.backend()).PlayedClips();
  // Five app keys, closing ones included, and the free cash key make six clicks.
  EXPECT_EQ(std::count(played.begin(), played.end(), "click"), 6);
}

// --- Cheats ---

TEST_F(PhoneTest, CodesMatchWhateverTheirLetterCaseButSpacesCount) {
  struct Case {
    const char* typed;
    const char* message;
    float gravity;
  };
  // The order of the rows matters. The first three leave gravity alone, the fourth switches it to
  // -2, and the fifth is the same code in capitals and so switches it back.
  const Case cases[] = {{"moon walk", "Wrong Cheat!", -9.81f},
                        {" moonwalk", "Wrong Cheat!", -9.81f},
                        {"", "Wrong Cheat!", -9.81f},
                        {"MoonWalk", "Cheat Activated!", -2},
                        {"MOONWALK", "Cheat DeActivated!", -9.81f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    EXPECT_EQ(EnterCheat(c.typed), c.message);
    EXPECT_FLOAT_EQ(engine::Physics::gravity().y, c.gravity);
    EXPECT_EQ(hud->cheatInput->text(), c.typed) << "the field keeps what was typed";
  }
}

TEST_F(PhoneTest, AKnownCodeBeyondTheTenCheatsIsAcceptedAndDoesNothing) {
  // Accepted here means only that the answer is not the one for a wrong code. The values checked
  // below are ones that other codes change, each at its normal setting.
  EXPECT_EQ(EnterCheat("NothingHere"), "Cheat DeActivated!");
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -9.81f);
  EXPECT_FLOAT_EQ(body->transform().localScale().y, 1);
  EXPECT_FLOAT_EQ(motor->m_RunSpeed, 9);
  EXPECT_FALSE(gm->UnlimitedNos);
}

TEST_F(PhoneTest, EachSwitchReadsTheValueItChangesSoSizesSwapDirectly) {
  EXPECT_EQ(EnterCheat("pocketsize"), "Cheat Activated!");
  EXPECT_FLOAT_EQ(body->transform().localScale().y, 0.5f);
  // The switch asks whether the body is at size 3 now, not whether some size cheat is on. At 0.5
  // it is not, so giant goes on, and switching giant off leads to 1 and not back to 0.5.
  EXPECT_EQ(EnterCheat("skyscraper"), "Cheat Activated!") << "small then giant is giant";
  EXPECT_FLOAT_EQ(body->transform().localScale().y, 3);
  EXPECT_EQ(EnterCheat("skyscraper"), "Cheat DeActivated!");
  EXPECT_FLOAT_EQ(body->transform().localScale().y, 1);

  EXPECT_EQ(EnterCheat("quickfeet"), "Cheat Activated!");
  EXPECT_FLOAT_EQ(motor->m_RunSpeed, 27);
  motor->SetWalkSpeed(5);  // selfie mode's speed: the cheat counts as off and resets
  EXPECT_EQ(EnterCheat("quickfeet"), "Cheat DeActivated!");
  EXPECT_FLOAT_EQ(motor->m_RunSpeed, 9);

  EXPECT_EQ(EnterCheat("ironpalm"), "Cheat Activated!");
  // The code raises both values tenfold, 20 to 200 and 100 to 1000, and entering it again brings
  // both back.
  EXPECT_EQ(hands->gunDamage, 200);
  EXPECT_EQ(hands->damageForce, 1000);
  EXPECT_EQ(EnterCheat("ironpalm"), "Cheat DeActivated!");
  EXPECT_EQ(hands->gunDamage, 20);
  EXPECT_EQ(hands->damageForce, 100);

  EXPECT_EQ(EnterCheat("endlessboost"), "Cheat Activated!");
  EXPECT_TRUE(gm->UnlimitedNos);
  EXPECT_EQ(EnterCheat("endlessboost"), "Cheat DeActivated!");
  EXPECT_FALSE(gm->UnlimitedNos);
}

TEST_F(PhoneTest, TheVehicleAndWantedCheatsAlwaysReportOn) {
  // This code is no switch: a second entry delivers a second vehicle instead of taking the first
  // away.
  EXPECT_EQ(EnterCheat("monstertruck"), "Cheat Activated!");
  EXPECT_EQ(EnterCheat("monstertruck"), "Cheat Activated!");
  Run(0.1f);
  EXPECT_EQ(Copies(kTitan).size(), 2u) << "garageCars[18], once a code";
  // Starting at 5 would expose a code that counts one higher or that switches the level back off.
  gm->wantedLevel = 5;
  EXPECT_EQ(EnterCheat("sirens"), "Cheat Activated!");
  EXPECT_EQ(gm->wantedLevel, 5);
}

TEST_F(PhoneTest, ThePeopleSizeCheatsFollowTheFirstLivingPerson) {
  SceneObject* walker = world.CreateObject("Walker");
  // A bare object will do as a person, since only its scale is read and changed here.
  people->alivePeople.push_back(walker);
  EXPECT_EQ(EnterCheat("bigtown"), "Cheat Activated!");
  EXPECT_FLOAT_EQ(walker->transform().localScale().y, 3);
  // The walker goes from 3 straight to 0.4. Only repeating the code for the size it already has
  // returns it to 1.
  EXPECT_EQ(EnterCheat("tinytown"), "Cheat Activated!");
  EXPECT_FLOAT_EQ(walker->transform().localScale().y, 0.4f);
  EXPECT_EQ(EnterCheat("tinytown"), "Cheat DeActivated!");
  EXPECT_FLOAT_EQ(walker->transform().localScale().y, 1);
  people->alivePeople.clear();
  EXPECT_EQ(EnterCheat("bigtown"), "Cheat Activated!") << "nobody alive counts as normal size";
}

TEST_F(PhoneTest, TheOnScreenKeyboardTypesIntoTheCheatField) {
  phone->EraseCheatKey();  // nothing to erase yet
  EXPECT_EQ(hud->cheatInput->text(), "");
  // The x is a slip to be erased, leaving "moon" for the next four keys to complete.
  for (const char* key : {"m", "o", "o", "n", "x"}) phone->TypeCheatKey(key);
  phone->EraseCheatKey();
  for (const char* key : {"w", "a", "l", "k"}) phone->TypeCheatKey(key);
  EXPECT_EQ(hud->cheatInput->text(), "moonwalk");
  phone->ProcessEnteredCheat();
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -2);
}

TEST_F(PhoneTest, ReturnSendsTheCodeAndTheFieldKeepsTheKeyboardUntilThePhoneCloses) {
  engine::InputField& field = *hud->cheatInput;
  field.ActivateInputField();
  engine::Input::SetKey(engine::Key::Return, true);
  engine::Input::BeginFrame(1 / 60.0f);  // Return went down this frame
  field.ProcessTyping("moonwalk\n");
  // Return is down in the input state and also arrives as a newline in the text. If both sent the
  // code, the switch would flip twice and gravity would be back at -9.81 here.
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -2);
  EXPECT_TRUE(field.isFocused()) << "the next keys still type";
  EXPECT_EQ(field.text(), "") << "ready for the next code";
  field.ProcessTyping("moonwalk\n");
  // The key state is shared by the whole process, so the key is let go before the test ends.
  engine::Input::SetKey(engine::Key::Return, false);
  engine::Input::BeginFrame(1 / 60.0f);
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -9.81f);
  // An unfinished word is left in the field, so the phone closes in the middle of typing.
  field.ProcessTyping("si");
  hud->ShowMobile(false);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(engine::InputField::Editing(), nullptr);
}

}  // namespace
}  // namespace game::test
