#pragma once
// The two save records and their files in the persistent data folder, and
// how a full save is made whole. A save file is never written in place: the
// new stream goes to a pending copy beside it, the preferences then record its
// fingerprint together with the money, grenade and garage keys in one write
// (the moment the save happens), and only then does the pending copy replace
// the file. A start that finds a pending copy finishes the save when the
// preferences hold its fingerprint and drops the copy otherwise, so a crash
// at any instant leaves the files and the keys of one and the same save.
#include <optional>
#include <string>
#include <vector>

namespace game {

/// Ownership and rounds of every weapon, by its place in the shop's list.
struct GunSave {
  static constexpr size_t kEntries = 15;
  std::vector<bool> boughtGuns = std::vector<bool>(kEntries, false);
  std::vector<int> ammo = std::vector<int>(kEntries, 0);
};

/// Ownership of every property, by its dealer's place in the shop's list.
struct Property {
  static constexpr size_t kEntries = 10;
  std::vector<bool> RealEstate = std::vector<bool>(kEntries, false);
};

class SaveFiles {
 public:
  static inline const std::string GunSaveFile = "/GunSave.qavro";
  static inline const std::string PropertyFile = "/PDealer.qavro";
  static constexpr size_t kMaxFileBytes = 1 << 20;  // far beyond any save; more is not ours

  /// The file's place in the persistent data folder.
  static std::string PathOf(const std::string& file);
  static bool Exists(const std::string& file);

  /// The record in the file; none when the file cannot be read as one, in
  /// which case it is set aside as NAME.corrupt with one log line.
  static std::optional<GunSave> ReadGunSave();
  static std::optional<Property> ReadProperty();

  static std::string Encode(const GunSave& save);
  static std::string Encode(const Property& save);

  /// Writes the pending copy of `file`; false (logged) when it cannot.
  static bool WritePending(const std::string& file, const std::string& bytes);
  /// Records in the preferences that these bytes are the save of `file`.
  static void Stamp(const std::string& file, const std::string& bytes);
  /// Puts the pending copies in place, once their stamps are written.
  static bool Promote(const std::vector<std::string>& files);
  /// Finishes or drops the pending copies a cut-short save left behind.
  static void Recover();

 private:
  static std::optional<std::string> ReadSave(const std::string& file);
  static void SetAside(const std::string& file, const std::string& why);
};

}  // namespace game
