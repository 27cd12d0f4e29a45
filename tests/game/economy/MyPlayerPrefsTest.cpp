/*
 * Checks that the key names in MyPlayerPrefs reach the right entries of a stored file, that garage
 * numbers map to keys and to empty or filled slots, and that device memory picks the first quality
 * and shadow settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Prefs.h"
#include "game/economy/MyPlayerPrefs.h"
#include "TestTempPath.h"

namespace game::test {
namespace {

using P = MyPlayerPrefs;

// A preferences file as a player's phone holds it, read through the keys.
TEST(MyPlayerPrefsTest, TheKeysReadAStoredPreferencesFile) {
  std::string file = TestTempPath("stored_prefs.json").string();
  std::ofstream(file) << R"({"QT": 1, "RES": 2, "SNS": 3.5, "SHD": 4, "FPS": 5, "SMK": 6, "NADE": 7, "GC": 8,
                            "SC": 9, "FSTUNT": 10, "SavedMoney": 11})";
  engine::Prefs::Load(file);
  // The slots follow the file's values 1 to 11; the null third one keeps the count in step for
  // SNS, which holds 3.5 and is read as a float below.
  const std::string* ints[] = {&P::Quality, &P::Resolution, nullptr, &P::Shadow, &P::FPS, &P::SMK,
                               &P::grenades, &P::GarageCar, &P::SessionCount, &P::FirstStunt, &P::SavedMoney};
  for (int value = 1; const std::string* key : ints) {
    if (key) {
      EXPECT_EQ(engine::Prefs::GetInt(*key, -1), value) << *key;
    }
    ++value;
  }
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(P::Sensitivity, -1), 3.5f);
  // Prefs is shared by the whole process, so these values could otherwise reach later tests.
  engine::Prefs::Reset();
  std::filesystem::remove(file);
}

TEST(MyPlayerPrefsTest, GarageKeysAndEmptyGarages) {
  EXPECT_EQ(P::GarageKey(0), "GC");
  EXPECT_EQ(P::GarageKey(-3), "GC");
  EXPECT_EQ(P::GarageKey(1), "GC1");
  EXPECT_EQ(P::GarageKey(12), "GC12");
  EXPECT_TRUE(P::IsEmptyGarage(399));
  EXPECT_TRUE(P::IsEmptyGarage(0));
  EXPECT_FALSE(P::IsEmptyGarage(5));
}

TEST(MyPlayerPrefsTest, FirstStartDefaultsFollowTheDevicesMemory) {
  struct Case {
    int memoryMb, quality, shadow;
  };
  // Cases sit on both sides of each step: 2099 and 2100, then 4199 and 4200 for quality, 62999 and
  // 63000 for shadow.
  for (Case c : {Case{1500, 1, 0}, Case{2099, 1, 0}, Case{2100, 2, 0}, Case{3000, 2, 0}, Case{4199, 2, 0},
                 Case{4200, 3, 0}, Case{62999, 3, 0}, Case{63000, 3, 1}}) {
    EXPECT_EQ(P::QualityDefault(c.memoryMb), c.quality) << c.memoryMb << " MB";
    EXPECT_EQ(P::ShadowDefault(c.memoryMb), c.shadow) << c.memoryMb << " MB";
  }
}

}  // namespace
}  // namespace game::test
