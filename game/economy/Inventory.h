#pragma once
// The town's shop and save keeper: it sells weapons from the gun shop's
// display, ammunition and grenades for the weapon in hand and properties from
// their dealers, and it saves and restores what the player owns.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class Garage;
class GunId;
class PropertyDealer;
class Weapon;

class Inventory : public engine::Behaviour {
  ENGINE_CLASS(Inventory, engine::Behaviour)

 public:
  static inline engine::Ref<Inventory> Instance;

  std::vector<engine::Ref<Garage>> garages;  // each saves its parked vehicle
  int ammoPrice = 100;
  int grenadePrice = 50;
  // guns, gunText and RealGuns run in parallel: entry i of each is one weapon,
  // and i is its place in the weapon save.
  std::vector<engine::Ref<GunId>> guns;
  std::vector<engine::Ref<engine::Text>> gunText;
  engine::Color soldColor{0.6f, 0.6f, 0.6f, 1};
  std::vector<engine::Ref<Weapon>> RealGuns;
  std::vector<engine::Ref<PropertyDealer>> Dealers;  // in save order

  /// Buys the weapon a display stands for, if the balance covers it.
  void BuyGun(engine::Ref<GunId> gun);
  /// The display's place in `guns`, or 999.
  int GetGunID(engine::Ref<GunId> gun) const;
  /// Ammunition, or grenades, for the weapon in hand.
  void BuyAmmo();
  /// The property whose dealer the player looks at.
  void BuyProperty();
  /// The full save: weapons, money, properties, grenades and garages, as one.
  /// False when something could not be written (the old save then stands).
  bool SaveGameAll();
  void SaveData();
  void SaveMoney();
  /// Adds a reward to the saved balance as well as to the balance in hand, so
  /// the reward lasts without saving what was bought or earned since the
  /// last save (that would keep a purchase's cost and lose what it bought).
  static void SaveReward(int amount);
  void SaveProperty();
  void SaveExtra();
  void LoadData();
  void LoadMoney();
  void LoadProperty();
  void InitializaRealGuns();

  /// The rounds a weapon truly holds: for one not yet activated, what its
  /// first activation will leave it (that activation loads twice).
  static int HeldRounds(const Weapon& weapon);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool OwnsProperty(size_t index) const;
  void ShowSold(size_t index);
  /// The shortfall notice; with `needed`, it says how much the thing costs.
  static void NotEnoughMoney(int needed = 0);
  static std::optional<int> GrenadeCount();
  void WriteSave(const std::string& file, const std::string& bytes);
  bool CommitStaged();

  std::vector<bool> propertiesAtLoad_;  // kept: a bought dealer leaves at load
  bool savingAll_ = false;
  struct Staged {
    std::string file, bytes;
  };
  std::vector<Staged> staged_;
  bool saveFailed_ = false;
};

}  // namespace game
