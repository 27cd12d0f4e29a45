/*
 * Checks buying, saving and loading of weapons, ammunition, property and money across whole starts
 * of the town. A test calls Start, changes the bank, weapons or dealers, usually saves with
 * SaveGameAll, and calls Start again to see what comes back. Between starts, state lives in a gun
 * file and a property file, and in preferences holding the money, the grenade count and the stamp
 * a file is matched against. Other tests write damaged, short or half-finished saves by hand and
 * check what the next start makes of them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/Nrbf.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/ui/DealerOffer.h"
#include "tests/game/economy/ShopFixture.h"

namespace game::test {
namespace {

using engine::Prefs;

std::string ReadAll(const std::string& path) { return engine::Paths::ReadFile(path).value_or(""); }

// Binary mode keeps the bytes as they are, and the temporary stream closes at the end of the
// statement, so the file is complete on return.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST_F(ShopTest, AFirstStartHasTheAuthoredWeaponsNoPropertiesAndTheDefaults) {
  engine::LogCapture log;
  TownLoad& t = Start();
  EXPECT_TRUE(log.Contains("No save game for Property found"));
  EXPECT_EQ(t.bank->MyMoney, 10000);
  EXPECT_TRUE(t.pistol->IsLocked);
  EXPECT_FALSE(t.houseDealer->bought);
  EXPECT_TRUE(t.houseDealer->object().activeSelf());
  t.Select(t.grenade);
  // Selecting moves one grenade into the hand, so the sum is compared and not the reserve alone.
  EXPECT_EQ(t.grenade->ammo + t.grenade->loadedBullets, 6);
}

TEST_F(ShopTest, BuyingAtExactlyTheBalanceUnlocksTheWeaponAndMarksItsLabel) {
  TownLoad& t = Start();
  // Exactly the pistol's price, which shows that the balance check includes equality.
  t.bank->MyMoney = 500;
  t.hud->BuyWeapon();  // looking at nothing: nothing happens
  t.inventory->BuyGun(t.pistolDisplay);
  EXPECT_EQ(t.bank->MyMoney, 0);
  EXPECT_EQ(t.hud->moneyText->text, "0$");
  EXPECT_TRUE(t.pistolDisplay->bought);
  EXPECT_FALSE(t.pistol->IsLocked);
  EXPECT_EQ(t.inventory->gunText[0]->text, "出售");
  EXPECT_EQ(t.inventory->gunText[0]->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(ShopTest, TooLittleMoneyChangesNothingButStillRefreshesTheCounters) {
  TownLoad& t = Start();
  // Less than any price tried below: 500 for the pistol, 50 for grenades and 2000 for the house.
  t.bank->MyMoney = 40;
  t.inventory->BuyGun(t.pistolDisplay);
  EXPECT_FALSE(t.pistolDisplay->bought);
  EXPECT_TRUE(t.pistol->IsLocked);
  EXPECT_EQ(t.tips->Tips->text, "您的金钱不足!");

  // Emptied so that the texts checked next can only come from the ammunition purchase.
  t.tips->Tips->text.clear();
  t.hud->moneyText->text.clear();
  t.Select(t.grenade);
  int held = t.grenade->ammo;
  t.inventory->BuyAmmo();
  EXPECT_EQ(t.grenade->ammo, held);
  EXPECT_EQ(t.bank->MyMoney, 40);
  EXPECT_EQ(t.hud->moneyText->text, "40$");
  EXPECT_EQ(t.hud->bulletCountText->text, "1/" + std::to_string(held));
  EXPECT_EQ(t.tips->Tips->text, "您的金钱不足!");

  t.tips->Tips->text.clear();
  t.inventory->BuyProperty();  // the house dealer is in view, but costs 2000
  EXPECT_TRUE(t.houseDealer->object().activeSelf());
  EXPECT_EQ(t.bank->MyMoney, 40);
  EXPECT_EQ(t.tips->Tips->text, "您的金钱不足! 需要 2000$") << "says what it costs";
}

TEST_F(ShopTest, TheDealerInViewShowsHisPriceOnThePropertyButton) {
  TownLoad& t = Start();
  auto* label = t.world.CreateObject("GarageLabel")->AddComponent<engine::Text>();
  auto* offer = label->object().AddComponent<DealerOffer>();
  t.world.Frame(TownLoad::kFrame);
  EXPECT_EQ(label->text, "购买房产\n2000$");
  t.bank->MyMoney = 5000;
  t.inventory->BuyProperty();
  t.world.Frame(TownLoad::kFrame);
  EXPECT_EQ(label->text, "购买房产\n3000$") << "sold: the next dealer behind him is in view";
  // Marks him sold without a purchase, so he stays in view and only the price disappears from the
  // label.
  t.garageDealer->bought = true;
  t.world.Frame(TownLoad::kFrame);
  EXPECT_EQ(label->text, offer->plain) << "no price for what is sold";
}

TEST_F(ShopTest, AmmunitionAndGrenadesAreBoughtForTheWeaponInHand) {
  TownLoad& t = Start();
  t.bank->MyMoney = 1000;
  t.inventory->BuyAmmo();  // the bare hands: nothing to buy
  EXPECT_EQ(t.bank->MyMoney, 1000);
  t.inventory->BuyGun(t.pistolDisplay);
  t.Select(t.pistol);
  int pistolReserve = t.pistol->ammo;
  t.inventory->BuyAmmo();
  EXPECT_EQ(t.pistol->ammo, pistolReserve + 24);
  // A pack for the pistol is 24 rounds for 100.
  EXPECT_EQ(t.bank->MyMoney, 1000 - 500 - 100);

  t.Select(t.grenade);
  // With nothing in the hand, one of the five grenades bought goes straight there and four go to
  // the reserve. The model in the hand, hidden above, must be shown again.
  t.grenade->loadedBullets = 0;  // the last one thrown
  t.grenade->ammo = 0;
  t.grenade->fakeGrenade->SetActive(false);
  t.inventory->BuyAmmo();
  EXPECT_EQ(t.grenade->loadedBullets, 1);
  EXPECT_EQ(t.grenade->ammo, 4);
  EXPECT_TRUE(t.grenade->fakeGrenade->activeSelf());
  EXPECT_EQ(t.bank->MyMoney, 400 - 50);
  EXPECT_EQ(t.hud->moneyText->text, "350$");
}

TEST_F(ShopTest, ASaveComesBackWhole) {
  TownLoad& t = Start();
  t.bank->MyMoney = 10000;
  t.inventory->BuyGun(t.pistolDisplay);
  t.Select(t.pistol);
  t.pistol->ammo = 20;  // 20 in reserve and 10 in the magazine
  t.pistol->loadedBullets = 10;
  t.inventory->BuyProperty();
  EXPECT_FALSE(t.houseDealer->object().activeSelf());
  EXPECT_FALSE(t.houseDealer->lockObject->activeSelf());
  EXPECT_EQ(t.tips->Tips->text, "房产已购买! -2000$") << "says what was bought";
  t.Select(t.grenade);
  t.grenade->ammo = 2;  // threw three of six
  int money = t.bank->MyMoney;
  ASSERT_TRUE(t.inventory->SaveGameAll());
  // Two in reserve and the one in the hand.
  EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::grenades), 3);

  TownLoad& again = Start();
  EXPECT_EQ(again.bank->MyMoney, money);
  EXPECT_TRUE(again.pistolDisplay->bought);
  EXPECT_FALSE(again.pistol->IsLocked);
  EXPECT_EQ(again.pistol->ammo, 40);  // the stored 30 and a magazine for the first activation
  EXPECT_TRUE(again.rifle->IsLocked);
  EXPECT_EQ(again.inventory->gunText[0]->text, "出售");
  EXPECT_EQ(again.pistolDisplay->GetComponent<engine::BoxCollider>(), nullptr);
  // The bought property's dealer left before the first frame, its lock hidden.
  EXPECT_FALSE(again.houseDealer);
  // The dealer is gone, so his lock can no longer be reached through lockObject and is checked by
  // its own handle.
  EXPECT_FALSE(again.houseLock->activeSelf());
  EXPECT_TRUE(again.garageDealer->object().activeSelf());
  // The first activation uses up the magazine added at load: 40 becomes 10 loaded and 20 in
  // reserve, which is the saved 30 again.
  again.Select(again.pistol);
  EXPECT_EQ(again.pistol->loadedBullets, 10);
  EXPECT_EQ(again.pistol->ammo, 20);
  again.Select(again.grenade);
  EXPECT_EQ(again.grenade->ammo + again.grenade->loadedBullets, 3);
}

// A reward saved after an unsaved purchase: the next start has neither the
// purchase nor its cost, and has the reward.
TEST_F(ShopTest, ASavedRewardKeepsMoneyAndPurchasesConsistent) {
  TownLoad& t = Start();
  t.bank->MyMoney = 10000;
  ASSERT_TRUE(t.inventory->SaveGameAll());
  t.inventory->BuyGun(t.pistolDisplay);
  ASSERT_EQ(t.bank->MyMoney, 9500);
  t.bank->CollectMoney(8000);
  // The reward is added to the stored 10000, not to the 17500 now in the bank. Storing the current
  // balance would charge for a pistol that the next start does not have.
  Inventory::SaveReward(8000);
  TownLoad& again = Start();
  EXPECT_TRUE(again.pistol->IsLocked);
  EXPECT_EQ(again.bank->MyMoney, 18000);
}

// Loading adds a magazine for a first activation that never comes here. If a save counted it, the
// pistol's rounds would grow with every load; comparing whole files over three loads would show
// that.
TEST_F(ShopTest, WhatIsOwnedStaysOwnedThroughLoadsAndSavesThatTouchNothing) {
  TownLoad& first = Start();
  first.bank->MyMoney = 10000;
  first.inventory->BuyGun(first.pistolDisplay);
  first.Select(first.pistol);
  first.inventory->BuyProperty();
  ASSERT_TRUE(first.inventory->SaveGameAll());
  std::string guns = ReadAll(Data(SaveFiles::GunSaveFile));
  std::string properties = ReadAll(Data(SaveFiles::PropertyFile));
  for (int load = 0; load < 3; ++load) {
    TownLoad& t = Start();  // the pistol never selected, the dealer gone at load
    ASSERT_TRUE(t.inventory->SaveGameAll());
    EXPECT_EQ(ReadAll(Data(SaveFiles::GunSaveFile)), guns) << "load " << load;
    EXPECT_EQ(ReadAll(Data(SaveFiles::PropertyFile)), properties) << "load " << load;
    EXPECT_EQ(Prefs::GetInt(MyPlayerPrefs::grenades, -1), -1);  // never selected: the stored count stands
  }
}

TEST_F(ShopTest, AShorterSaveRestoresOnlyTheEntriesItHas) {
  Start();
  GunSave old;
  old.boughtGuns = {true};
  old.ammo = {7};
  // SaveGameAll has not run in this test, so the file carries no stamp from it, and it loads all
  // the same.
  WriteAll(Data(SaveFiles::GunSaveFile), SaveFiles::Encode(old));
  TownLoad& t = Start();
  EXPECT_FALSE(t.pistol->IsLocked);
  // The stored 7 and a magazine of 10.
  EXPECT_EQ(t.pistol->ammo, 17);
  EXPECT_TRUE(t.rifle->IsLocked);
  EXPECT_EQ(t.rifle->ammo, 120);  // as authored
}

TEST_F(ShopTest, AnUnreadableSaveIsSetAsideAndTheNextSaveIsGood) {
  std::string good = SaveFiles::Encode(GunSave{});
  auto bytes = [&](std::string content) {
    // Captures the content by value, because the function outlives the argument it was made from.
    return [content](const std::string& path) { WriteAll(path, content); };
  };
  // /dev/zero never ends, so reading it to the end would not finish.
  auto device = [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); };
  // Opening a FIFO for reading normally blocks until a writer appears, and here none does.
  auto fifo = [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
  auto sparse = [](const std::string& path) {
    WriteAll(path, "");
    // Gives the file a length of 2 GB without writing that much data.
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // The random bytes contain a zero, so their length of 17 is passed explicitly; otherwise the
  // string would stop there.
  for (const Case& c : {Case{"truncated", bytes(good.substr(0, good.size() / 2))}, Case{"empty", bytes("")},
                        Case{"random bytes", bytes(std::string("\x13\x37\xde\xad\xbe\xef garbage \x00\x02", 17))},
                        Case{"/dev/zero", device}, Case{"FIFO", fifo}, Case{"2 GB sparse", sparse}}) {
    SCOPED_TRACE(c.what);
    // An empty directory for each case means that the file set aside is always numbered 1.
    std::filesystem::remove_all(root + "/data");
    std::filesystem::create_directories(root + "/data");
    c.make(Data(SaveFiles::GunSaveFile));
    c.make(Data(SaveFiles::PropertyFile));
    Prefs::Load(root + "/prefs.json");
    Prefs::SetInt(MyPlayerPrefs::SavedMoney, 777);
    // Held in an optional so that capturing can end before the rest of the case runs.
    std::optional<engine::LogCapture> log(std::in_place);
    TownLoad& t = Start();
    EXPECT_EQ(log->Count("cannot be read"), 2) << ::testing::PrintToString(log->Lines());  // one line a file
    EXPECT_TRUE(log->Contains(Data(SaveFiles::GunSaveFile)));
    log.reset();
    // symlink_status looks at the link itself; in the /dev/zero case a plain exists would follow
    // it to the device.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(Data(SaveFiles::GunSaveFile + ".corrupt.1"))));
    EXPECT_FALSE(Exists(SaveFiles::GunSaveFile));
    EXPECT_FALSE(Exists(SaveFiles::PropertyFile));
    EXPECT_EQ(t.bank->MyMoney, 777);  // the other steps went on
    EXPECT_TRUE(t.pistol->IsLocked);
    ASSERT_TRUE(t.inventory->SaveGameAll());
    EXPECT_TRUE(Exists(SaveFiles::GunSaveFile));
    EXPECT_TRUE(engine::nrbf::Read(ReadAll(Data(SaveFiles::PropertyFile)), {"Property", {{"RealEstate", engine::nrbf::Primitive::Boolean}}}).record);
  }
}

TEST_F(ShopTest, ASaveChangedSinceTheGameWroteItLoadsAsDamaged) {
  TownLoad& first = Start();
  first.bank->MyMoney = 10000;
  ASSERT_TRUE(first.inventory->SaveGameAll());  // nothing bought
  std::string saved = ReadAll(Data(SaveFiles::GunSaveFile));
  // From the end: the end record, 15 rounds of 4 bytes, the rounds' array
  // header of 10 bytes, then the 15 ownership flags. Make the rifle (entry 1) owned.
  size_t rifleOwned = saved.size() - 1 - 60 - 10 - 15 + 1;
  // Confirms that the offset hits a cleared flag before it is changed, since nothing was bought.
  ASSERT_EQ(saved[rifleOwned], 0);
  saved[rifleOwned] = 1;
  // The bytes still have the right layout, but no longer match what the game recorded when it
  // saved them.
  WriteAll(Data(SaveFiles::GunSaveFile), saved);
  engine::LogCapture log;
  TownLoad& t = Start();
  EXPECT_EQ(log.Count("damaged"), 1);
  EXPECT_TRUE(t.rifle->IsLocked);
  EXPECT_EQ(ReadAll(Data(SaveFiles::GunSaveFile + ".corrupt.1")), saved);
}

TEST_F(ShopTest, SavedRoundsBeyondWhatAWeaponHoldsAreCapped) {
  Start();
  GunSave odd;
  odd.boughtGuns = {true, true};
  // The largest int would overflow as soon as a magazine were added to it, and the negative count
  // must come out as none.
  odd.ammo = {2147483647, -50};
  WriteAll(Data(SaveFiles::GunSaveFile), SaveFiles::Encode(odd));
  TownLoad& t = Start();
  EXPECT_EQ(t.pistol->ammo, Weapon::kMaxRounds);
  EXPECT_EQ(t.rifle->ammo, t.rifle->magSize);  // none saved, and the magazine its first activation takes
  t.Select(t.pistol);
  t.bank->MyMoney = 1000;
  t.inventory->BuyAmmo();  // sells up to the cap
  // Summed in 64 bits, so the check itself cannot overflow.
  EXPECT_EQ(int64_t{t.pistol->ammo} + t.pistol->loadedBullets, Weapon::kMaxRounds);
  // The full 100 is charged even when the cap cuts the pack short.
  EXPECT_EQ(t.bank->MyMoney, 900);
  t.inventory->BuyAmmo();
  EXPECT_EQ(int64_t{t.pistol->ammo} + t.pistol->loadedBullets, Weapon::kMaxRounds);
  EXPECT_EQ(t.bank->MyMoney, 900);  // full: nothing sold, nothing charged
  ASSERT_TRUE(t.inventory->SaveGameAll());
}

// A save cut short at either side of its one preference write: the next start
// has all of the old save or all of the new, never a mix.
TEST_F(ShopTest, ASaveCutShortLeavesOneWholeSave) {
  TownLoad& t = Start();
  t.bank->MyMoney = 5000;
  ASSERT_TRUE(t.inventory->SaveGameAll());  // the old save: no pistol, 5000

  GunSave bought;
  bought.boughtGuns[0] = true;
  std::string newGuns = SaveFiles::Encode(bought);

  // Cut before the preferences were written: the new file is dropped.
  ASSERT_TRUE(SaveFiles::WritePending(SaveFiles::GunSaveFile, newGuns));
  // No stamp for the new bytes reached the preferences, so the start discards the pending file and
  // keeps the old save.
  TownLoad& before = Start();
  EXPECT_TRUE(before.pistol->IsLocked);
  EXPECT_EQ(before.bank->MyMoney, 5000);
  EXPECT_FALSE(Exists(SaveFiles::GunSaveFile + ".pending"));

  // Cut after them: the start finishes the save.
  ASSERT_TRUE(SaveFiles::WritePending(SaveFiles::GunSaveFile, newGuns));
  {
    // The batch groups the stamp and the money into one write, so neither can be stored without
    // the other.
    Prefs::Batch batch;
    SaveFiles::Stamp(SaveFiles::GunSaveFile, newGuns);
    Prefs::SetInt(MyPlayerPrefs::SavedMoney, 4500);
  }
  // The stamp now matches the pending file, so the start puts it in place, and pistol and money
  // both come from the new save.
  TownLoad& after = Start();
  EXPECT_FALSE(after.pistol->IsLocked);
  EXPECT_EQ(after.bank->MyMoney, 4500);
  EXPECT_EQ(ReadAll(Data(SaveFiles::GunSaveFile)), newGuns);
}

}  // namespace
}  // namespace game::test
