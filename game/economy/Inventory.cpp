/*
 * Restores what the player owns when the component is created, sells weapons, ammunition and
 * property against the bank's balance, and writes it all back. Loading sets the bought flags
 * first, and the weapon locks and sold labels are then derived from them. Weapon and ammunition
 * purchases change live objects, which last once a save method has run. Weapon and property saves
 * go through WriteSave, which finishes a single file at once but holds files back during a full
 * save, so that CommitStaged can record them together with the preferences.
 */
#include "game/economy/Inventory.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "engine/ui/Text.h"
#include "game/combat/Shooter.h"
#include "game/combat/Weapon.h"
#include "game/core/ComponentByName.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"
#include "game/core/TipLine.h"
#include "game/economy/Bank.h"
#include "game/economy/Garage.h"
#include "game/economy/GunId.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/economy/ProgressManager.h"
#include "game/economy/PropertyDealer.h"
#include "game/economy/SaveFiles.h"

namespace game {

ENGINE_REGISTER(Inventory) {
  using Self = Inventory;
  type.Field("garages", &Self::garages)
      .Field("ammoPrice", &Self::ammoPrice)
      .Field("grenadePrice", &Self::grenadePrice)
      .Field("guns", &Self::guns)
      .Field("gunText", &Self::gunText)
      .Field("soldColor", &Self::soldColor)
      .Field("RealGuns", &Self::RealGuns)
      .Field("Dealers", &Self::Dealers)
      .Method("BuyGun", &Self::BuyGun)
      .Method("GetGunID", &Self::GetGunID)
      .Method("BuyAmmo", &Self::BuyAmmo)
      .Method("BuyProperty", &Self::BuyProperty)
      .Method("SaveGameAll", &Self::SaveGameAll)
      .Method("SaveData", &Self::SaveData)
      .Method("SaveMoney", &Self::SaveMoney)
      .Method("SaveProperty", &Self::SaveProperty)
      .Method("SaveExtra", &Self::SaveExtra)
      .Method("LoadData", &Self::LoadData)
      .Method("LoadMoney", &Self::LoadMoney)
      .Method("LoadProperty", &Self::LoadProperty)
      .Method("InitializaRealGuns", &Self::InitializaRealGuns);
}

namespace {

const char* const kSold = "出售";
const char* const kNoMoneyTip = "您的金钱不足!";

// Without a bank the balance counts as 0, so anything with a price above 0 is refused.
int Balance() { return Bank::Instance ? Bank::Instance->MyMoney : 0; }

void RefreshMoney() {
  if (GameHud* hud = GameHud::Current()) hud->UpdateMoneyText();
}

// What the grabber beside the weapon handler sees, asked by name: the grabber
// is the player's, above the shop.
engine::SceneObject* ObjectInView() {
  GameManager* gm = GameManager::Instance.Get();
  engine::Component* grabber =
      gm && gm->shooter ? FindComponentByTypeName(gm->shooter->object(), "Grabber") : nullptr;
  engine::Value seen;
  if (!grabber || !engine::InvokeByName(*grabber, grabber->Type(), "GetObjectInView", {}, &seen)) return nullptr;
  // As yields a pointer to the stored pointer, so it is tested before being followed; dynamic_cast
  // then turns a null or an object of another type into null.
  engine::Object* const* object = seen.As<engine::Object*>();
  return object ? dynamic_cast<engine::SceneObject*>(*object) : nullptr;
}

}  // namespace

// ---- start ------------------------------------------------------------------

void Inventory::OnCreate() {
  Instance = this;
  SaveFiles::Recover();  // a save a stop cut short is finished or dropped first
  LoadData();
  LoadMoney();
  LoadProperty();
  // Must follow LoadData: the locks and sold labels come from the bought flags it restores.
  InitializaRealGuns();
}

void Inventory::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Inventory::LoadData() {
  if (!SaveFiles::Exists(SaveFiles::GunSaveFile)) return;
  std::optional<GunSave> save = SaveFiles::ReadGunSave();
  if (!save) return;
  // Only entries that the save and the shop both have are restored; displays past them keep the
  // flag they were placed with. For an owned weapon saved with 60 rounds and a magazine of 30, the
  // reserve becomes 90, and the first activation brings it back to 60. HeldRounds does the reverse
  // sum, so the two must change together.
  size_t count = std::min({save->boughtGuns.size(), save->ammo.size(), guns.size()});
  for (size_t i = 0; i < count; ++i) {
    if (guns[i]) guns[i]->bought = save->boughtGuns[i];
    // The extra magazine makes up for the one the first activation discards.
    if (save->boughtGuns[i] && i < RealGuns.size() && RealGuns[i])
      RealGuns[i]->ammo = Weapon::CappedRounds(Weapon::CappedRounds(save->ammo[i]) + RealGuns[i]->magSize);
  }
}

// With nothing stored the balance becomes 10000, replacing the 100 a new bank starts with.
void Inventory::LoadMoney() {
  if (Bank::Instance)
    Bank::Instance->MyMoney =
        engine::Prefs::GetInt(MyPlayerPrefs::SavedMoney, MyPlayerPrefs::kDefaultSavedMoney, 0, Bank::kMaxMoney);
}

void Inventory::LoadProperty() {
  if (!SaveFiles::Exists(SaveFiles::PropertyFile)) {
    engine::Log::Info("No save game for Property found");
    return;
  }
  std::optional<Property> save = SaveFiles::ReadProperty();
  if (!save) return;
  size_t count = std::min(save->RealEstate.size(), Dealers.size());
  // Copied apart from the dealers, because OwnsProperty needs the answer even after a dealer's
  // entry has gone null.
  propertiesAtLoad_.assign(save->RealEstate.begin(), save->RealEstate.begin() + static_cast<long>(count));
  for (size_t i = 0; i < count; ++i)
    if (Dealers[i]) Dealers[i]->bought = save->RealEstate[i];
}

void Inventory::InitializaRealGuns() {
  for (size_t i = 0; i < RealGuns.size() && i < guns.size(); ++i) {
    if (!RealGuns[i] || !guns[i]) continue;
    // The display's flag decides the lock, so a weapon's own placed IsLocked value is overwritten
    // here.
    RealGuns[i]->IsLocked = !guns[i]->bought;
    if (!guns[i]->bought) continue;
    // An owned weapon's display can no longer be looked at to buy it.
    if (auto* box = guns[i]->GetComponent<engine::BoxCollider>()) world().Destroy(box);
    ShowSold(i);
  }
}

// The label list may be shorter than the weapon list or have gaps; such a weapon is still sold,
// just without a label.
void Inventory::ShowSold(size_t index) {
  if (index >= gunText.size() || !gunText[index]) return;
  gunText[index]->text = kSold;
  gunText[index]->color = soldColor;
}

// ---- buying -----------------------------------------------------------------

void Inventory::NotEnoughMoney(int needed) {
  engine::Log::Info("钱不够");
  std::string tip = kNoMoneyTip;
  // The price is named only when given: 500 adds " 需要 500$", while the default 0 leaves the plain
  // notice.
  if (needed > 0) tip += " 需要 " + std::to_string(needed) + "$";
  if (TipLine* tips = TipLine::Current()) tips->m_Showtips(tip);
}

int Inventory::GetGunID(engine::Ref<GunId> gun) const {
  auto found = std::find(guns.begin(), guns.end(), gun);
  // The null test matters because a null argument could match an empty slot in the list and pass
  // for a real weapon.
  return gun && found != guns.end() ? static_cast<int>(found - guns.begin()) : 999;
}

void Inventory::BuyGun(engine::Ref<GunId> gun) {
  if (!gun) return;
  int i = GetGunID(gun);
  if (i == 999) {
    // Charging for a display that stands for no weapon would sell nothing.
    engine::Log::Warning("display weapon ", gun->name(), " is not in the shop's list; not sold");
    return;
  }
  // Checked before anything changes, so a refused purchase leaves the flag, the lock and the
  // balance as they were.
  if (Balance() < gun->price) {
    engine::Log::Info("Not Enough Money");
    NotEnoughMoney();
    return;
  }
  engine::Log::Info("Buying Gun: ", gun->name());
  auto index = static_cast<size_t>(i);
  gun->bought = true;
  if (index < RealGuns.size() && RealGuns[index]) RealGuns[index]->IsLocked = false;
  ShowSold(index);
  // DeductMoney redraws the HUD's money line itself, so no RefreshMoney is needed here.
  if (Bank::Instance) Bank::Instance->DeductMoney(gun->price);
  if (ProgressManager::Instance) ProgressManager::Instance->ReportGunPurchase(gun->name());
}

void Inventory::BuyAmmo() {
  GameManager* gm = GameManager::Instance.Get();
  Weapon* w = gm && gm->shooter ? gm->shooter->CurrentGun.Get() : nullptr;
  // The hands and snowballs take no ammunition: nothing to sell, nothing to charge.
  if (w && w->shopAmmo > 0) {
    bool grenades = w->type == WeaponType::Grenade;
    int price = grenades ? grenadePrice : ammoPrice;
    // Loaded rounds count towards the limit too, and negative counts are taken as none. With room
    // for 10 and a pack of 30, 10 rounds are added at the pack's full price.
    long long room = Weapon::kMaxRounds - (0LL + std::max(w->ammo, 0) + std::max(w->loadedBullets, 0));
    if (Balance() < price) {
      NotEnoughMoney();
    } else if (room > 0) {  // a full weapon is sold nothing and charged nothing
      w->ammo = Weapon::CappedRounds(w->ammo + std::min<long long>(w->shopAmmo, room));
      // With no grenade loaded, one is loaded at once and its model shown. This comes after the
      // reserve was raised, so there is something to load from.
      if (grenades && w->loadedBullets <= 0) {
        w->LoadMagazine();
        if (w->fakeGrenade) w->fakeGrenade->SetActive(true);
      }
      // Taken straight from the balance, which the test above has shown to cover the price; the
      // HUD is brought up to date by RefreshMoney at the end.
      if (Bank::Instance) Bank::Instance->MyMoney -= price;
    }
  }
  if (w) w->UpdateBulletCounter();
  RefreshMoney();
}

void Inventory::BuyProperty() {
  engine::SceneObject* inView = ObjectInView();
  PropertyDealer* dealer = inView ? inView->GetComponent<PropertyDealer>() : nullptr;
  if (!dealer || Balance() < dealer->price) {
    // Also reached when no dealer is in view; the 0 then keeps a price out of the notice.
    NotEnoughMoney(dealer ? dealer->price : 0);
    return;
  }
  if (Bank::Instance) Bank::Instance->DeductMoney(dealer->price);
  dealer->UnlockProperty();
  if (TipLine* tips = TipLine::Current()) tips->m_Showtips(dealer->SoldText());
  RefreshMoney();
}

// ---- saving -----------------------------------------------------------------

int Inventory::HeldRounds(const Weapon& weapon) {
  if (weapon.HasStarted()) return Weapon::CappedRounds(0LL + weapon.ammo + weapon.loadedBullets);
  // The first activation loads a magazine when none is loaded, then loads
  // again over it: what it keeps is the reserve less that first magazine.
  int firstLoad = weapon.loadedBullets <= 0 ? std::min(weapon.magSize, weapon.ammo) : 0;
  // A reserve of 90 with a magazine of 30 and nothing loaded gives 60. A reserve of 20 goes
  // entirely into the first magazine and gives 0.
  return Weapon::CappedRounds(0LL + weapon.ammo - firstLoad);
}

// A dealer that is gone can no longer say it was bought, so the flags read at load answer for it;
// without them the next save would record the property as unowned.
bool Inventory::OwnsProperty(size_t index) const {
  if (index < Dealers.size() && Dealers[index] && Dealers[index]->bought) return true;
  return index < propertiesAtLoad_.size() && propertiesAtLoad_[index];
}

std::optional<int> Inventory::GrenadeCount() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->shooter) return std::nullopt;
  for (const engine::Ref<Weapon>& w : gm->shooter->Guns) {
    if (!w || w->type != WeaponType::Grenade || w->throwPow > 10) continue;
    // Until its first activation the weapon has not read the stored count.
    if (w->HasStarted()) return Weapon::CappedRounds(0LL + w->ammo + w->loadedBullets);
  }
  // No value, rather than 0, tells SaveExtra to leave the stored count alone.
  return std::nullopt;
}

void Inventory::WriteSave(const std::string& file, const std::string& bytes) {
  // The bytes go to a pending file first, so a failed write leaves the current save in place.
  if (!SaveFiles::WritePending(file, bytes)) {
    saveFailed_ = true;
    return;
  }
  if (savingAll_) {
    staged_.push_back({file, bytes});
    return;
  }
  // Stamped before it is promoted, the order CommitStaged keeps as well.
  SaveFiles::Stamp(file, bytes);
  SaveFiles::Promote({file});
}

void Inventory::SaveData() {
  GunSave save;
  // The lists have at least kEntries places; those without a weapon stay unowned with no rounds.
  size_t count = std::max(GunSave::kEntries, std::min(guns.size(), RealGuns.size()));
  save.boughtGuns.resize(count);
  save.ammo.resize(count);
  for (size_t i = 0; i < guns.size() && i < RealGuns.size(); ++i) {
    save.boughtGuns[i] = guns[i] && guns[i]->bought;
    save.ammo[i] = RealGuns[i] ? HeldRounds(*RealGuns[i]) : 0;
  }
  WriteSave(SaveFiles::GunSaveFile, SaveFiles::Encode(save));
}

void Inventory::SaveMoney() { engine::Prefs::SetInt(MyPlayerPrefs::SavedMoney, Balance()); }

void Inventory::SaveReward(int amount) {
  int saved = engine::Prefs::GetInt(MyPlayerPrefs::SavedMoney, MyPlayerPrefs::kDefaultSavedMoney, 0, Bank::kMaxMoney);
  // Works from the stored balance, not the one in hand: with 5000 stored and 3000 in hand, a
  // reward of 500 stores 5500. The balance in hand is not touched, and a negative amount adds
  // nothing.
  engine::Prefs::SetInt(MyPlayerPrefs::SavedMoney, Bank::Capped(0LL + saved + std::max(amount, 0)));
}

void Inventory::SaveProperty() {
  Property save;
  save.RealEstate.resize(std::max(Property::kEntries, Dealers.size()));
  for (size_t i = 0; i < Dealers.size(); ++i) save.RealEstate[i] = OwnsProperty(i);
  WriteSave(SaveFiles::PropertyFile, SaveFiles::Encode(save));
}

void Inventory::SaveExtra() {
  if (std::optional<int> count = GrenadeCount()) engine::Prefs::SetInt(MyPlayerPrefs::grenades, *count);
  for (const engine::Ref<Garage>& garage : garages)
    if (garage) garage->SaveParkedCar();
}

bool Inventory::SaveGameAll() {
  // Both files are written aside first; the preference write that records
  // them with the money, grenades and garages is the moment of the save.
  savingAll_ = true;
  saveFailed_ = false;
  // Drops files left over from an earlier full save, which would otherwise be stamped again.
  staged_.clear();
  SaveData();
  SaveProperty();
  savingAll_ = false;
  // Tested before any preference is written, so money, grenades and garages also keep their last
  // saved values.
  if (saveFailed_) {
    engine::Log::Error("game not saved: a save file could not be written; the last save stands");
    return false;
  }
  return CommitStaged();
}

bool Inventory::CommitStaged() {
  // Opened before the stamps, money and extras, so that these preference writes are committed
  // together.
  engine::Prefs::Batch batch;
  for (const Staged& s : staged_) SaveFiles::Stamp(s.file, s.bytes);
  SaveMoney();
  SaveExtra();
  if (!batch.Commit()) {
    engine::Log::Error("game not saved: the preferences could not be written; the last save stands");
    return false;
  }
  std::vector<std::string> files;
  for (const Staged& s : staged_) files.push_back(s.file);
  // Promoted only after the commit; earlier, a failed commit would leave new weapons beside the
  // old money.
  SaveFiles::Promote(files);  // if this fails, the next start finishes it
  engine::Log::Info("game saved");
  return true;
}

}  // namespace game
