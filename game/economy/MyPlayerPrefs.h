#pragma once
// The names of the stored preference keys, and the defaults their readers use
// when a key is absent. Every reader and writer goes through these names.
#include <string>

namespace game {

class MyPlayerPrefs {
 public:
  static inline const std::string Quality = "QT";
  static inline const std::string Resolution = "RES";
  static inline const std::string Sensitivity = "SNS";
  static inline const std::string Shadow = "SHD";
  static inline const std::string FPS = "FPS";
  static inline const std::string SMK = "SMK";
  static inline const std::string grenades = "NADE";
  static inline const std::string GarageCar = "GC";
  static inline const std::string SessionCount = "SC";
  static inline const std::string FirstStunt = "FSTUNT";
  /// The money balance, used by this name only.
  static inline const std::string SavedMoney = "SavedMoney";

  static constexpr int kDefaultResolution = 2;
  static constexpr float kDefaultSensitivity = 12.5f;
  static constexpr int kDefaultFps = 0;
  static constexpr int kDefaultSmk = 1;
  static constexpr int kDefaultGrenades = 6;
  static constexpr int kEmptyGarage = 399;
  static constexpr int kDefaultSessionCount = 0;
  static constexpr int kDefaultFirstStunt = 1;
  static constexpr int kDefaultSavedMoney = 10000;

  /// The key of a garage's parked vehicle: "GC" for ids 0 and below, else "GC" and the id.
  static std::string GarageKey(int garageId);
  /// True for the garage ids that mean no vehicle (399 and 0).
  static bool IsEmptyGarage(int storedId);
  /// The quality a device with this much memory starts with: 1, 2 or 3.
  static int QualityDefault(int memoryMb);
  /// Shadows on a first start: only on devices with a great deal of memory.
  static int ShadowDefault(int memoryMb);
};

}  // namespace game
