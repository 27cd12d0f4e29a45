/*
 * Checks that preferences keep their values and types through the JSON file in the config folder.
 * Setters and deletions write to disk at once, so tests can inspect the file right after a call.
 * Prefs is static state, so reading back from disk takes another Load, which replaces what is in
 * memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "PlatformFixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public PlatformTest {
 protected:
  std::string File() const { return root + "/config/prefs.json"; }
  // The file must exist, as the optional is used without a check; text that isn't JSON makes parse
  // throw.
  nlohmann::json OnDisk() const { return nlohmann::json::parse(*Paths::ReadFile(File())); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // following Load.
  void WriteRaw(const std::string& text) const { std::ofstream(File()) << text; }
};

TEST_F(PrefsTest, ValuesSurviveAReloadWithTheirTypes) {
  Prefs::SetInt("QT", 2);
  Prefs::SetInt("GC2", -399);
  Prefs::SetFloat("SNS", 12.5f);
  Prefs::SetFloat("tiny", 0.1f);
  // A whole number must be stored as 3.0. Written as 3 it would load as an integer, and GetFloat
  // would then give the default.
  Prefs::SetFloat("whole", 3.0f);
  Prefs::SetString("name", "z\xc3\xa9ro \"quoted\"\n");
  Prefs::SetString("", "empty key");

  nlohmann::json disk = OnDisk();
  EXPECT_TRUE(disk["QT"].is_number_integer());
  EXPECT_TRUE(disk["whole"].is_number_float());

  // Empties the memory first, so the values below can only come from the file.
  Prefs::Reset();
  Prefs::Load(File());
  EXPECT_EQ(Prefs::GetInt("QT", 0), 2);
  EXPECT_EQ(Prefs::GetInt("GC2", 0), -399);
  EXPECT_EQ(Prefs::GetFloat("SNS", 0), 12.5f);
  EXPECT_EQ(Prefs::GetFloat("tiny", 0), 0.1f);
  EXPECT_EQ(Prefs::GetFloat("whole", 0), 3.0f);
  EXPECT_EQ(Prefs::GetString("name", ""), "z\xc3\xa9ro \"quoted\"\n");
  EXPECT_EQ(Prefs::GetString("", ""), "empty key");
}

TEST_F(PrefsTest, MissingKeyOrOtherTypeGivesTheDefault) {
  Prefs::SetInt("int", 7);
  Prefs::SetFloat("float", 1.5f);
  Prefs::SetString("string", "7");
  EXPECT_EQ(Prefs::GetInt("absent", 399), 399);
  // Numbers aren't converted either: 1.5 is not cut to 1, and the integer 7 is not returned as a
  // float.
  EXPECT_EQ(Prefs::GetInt("float", -1), -1);
  EXPECT_EQ(Prefs::GetInt("string", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("int", 12.5f), 12.5f);
  EXPECT_EQ(Prefs::GetFloat("string", 12.5f), 12.5f);
  EXPECT_EQ(Prefs::GetString("int", "d"), "d");
  // Setting another type replaces the value.
  Prefs::SetFloat("int", 2.5f);
  EXPECT_EQ(Prefs::GetFloat("int", 0), 2.5f);
  EXPECT_EQ(Prefs::GetInt("int", -1), -1);
}

TEST_F(PrefsTest, HandEditedFileOutOfRangeOrOddValuesGiveDefaults) {
  // The first two lie outside the 32-bit range. The default must come back and not a wrapped
  // number, which for 3000000000 would be -1294967296.
  WriteRaw(R"({"big": 3000000000, "neg": -3000000000, "max": 2147483647, "flag": true, "nothing": null})");
  Prefs::Load(File());
  EXPECT_EQ(Prefs::GetInt("big", 1), 1);
  EXPECT_EQ(Prefs::GetInt("neg", 1), 1);
  EXPECT_EQ(Prefs::GetInt("max", 1), 2147483647);
  EXPECT_EQ(Prefs::GetInt("flag", 1), 1);
  // A null is no usable value for the getters, but its key still counts as present.
  EXPECT_TRUE(Prefs::HasKey("nothing"));
  // Values we do not understand are kept when the file is rewritten.
  Prefs::SetInt("SC", 1);
  EXPECT_TRUE(OnDisk()["flag"].is_boolean());
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheDisk) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  // Deleting an absent key is harmless and leaves the others alone.
  Prefs::DeleteKey("never there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));
  EXPECT_EQ(OnDisk(), nlohmann::json({{"b", 2}}));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("b"));
  Prefs::Load(File());
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_EQ(OnDisk(), nlohmann::json::object());
}

TEST_F(PrefsTest, MissingFileIsEmptyAndSilent) {
  LogCapture cap;
  // A first run has no file, so this must not be reported like a corrupt one.
  Prefs::Load(root + "/config/none.json");
  EXPECT_FALSE(Prefs::HasKey("QT"));
  EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(PrefsTest, CorruptFileGivesDefaultsOneLineAndIsKeptAside) {
  // The second and fourth texts are valid JSON but not objects, so they count as corrupt too.
  for (const char* corrupt : {"{\"QT\": 3,", "[1, 2]", "", "\"text\""}) {
    SCOPED_TRACE(corrupt);
    // Removes the copy from the round before, so the one found below must come from this round.
    fs::remove(File() + ".corrupt");
    WriteRaw(corrupt);
    LogCapture cap;
    Prefs::Load(File());
    EXPECT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Count(File()), 1);
    EXPECT_EQ(Prefs::GetInt("QT", 1), 1);
    EXPECT_EQ(Paths::ReadFile(File() + ".corrupt"), corrupt);
    // The bad file is moved, not copied, which leaves its name free. The next write starts a new
    // file there and must not touch the copy.
    EXPECT_FALSE(fs::exists(File()));

    Prefs::SetInt("RES", 2);
    EXPECT_EQ(OnDisk(), nlohmann::json({{"RES", 2}}));
    EXPECT_EQ(Paths::ReadFile(File() + ".corrupt"), corrupt);
  }
}

TEST_F(PrefsTest, UnreadableFileIsTreatedLikeACorruptOne) {
  fs::create_directory(File());  // exists but cannot be read as a file
  LogCapture cap;
  Prefs::Load(File());
  EXPECT_EQ(cap.Count(File()), 1);
  // The folder itself is moved aside. Otherwise it would block the write that follows.
  EXPECT_TRUE(fs::is_directory(File() + ".corrupt"));
  Prefs::SetInt("QT", 3);
  Prefs::Load(File());
  EXPECT_EQ(Prefs::GetInt("QT", 0), 3);
}

TEST_F(PrefsTest, WritesLeaveNoTempFiles) {
  for (int i = 0; i < 5; ++i) Prefs::SetInt("GC" + std::to_string(i), i);
  Prefs::DeleteKey("GC0");
  EXPECT_EQ(Entries(root + "/config"), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, NonFiniteFloatIsRefused) {
  Prefs::SetFloat("SNS", 12.5f);
  LogCapture cap;
  // JSON has no way to write NaN or infinity. Each attempt logs a line and leaves the stored 12.5
  // as it was, in memory and on disk.
  Prefs::SetFloat("SNS", std::numeric_limits<float>::quiet_NaN());
  Prefs::SetFloat("SNS", std::numeric_limits<float>::infinity());
  EXPECT_EQ(cap.Count("SNS"), 2);
  Prefs::Load(File());
  EXPECT_EQ(Prefs::GetFloat("SNS", 0), 12.5f);
}

TEST_F(PrefsTest, DefaultFileIsInTheConfigFolder) {
  Prefs::Reset();
  // After Reset no file has been loaded, so this first write has to choose the default path
  // itself.
  Prefs::SetInt("FPS", 1);
  EXPECT_EQ(Prefs::FilePath(), Paths::ConfigDir() + "/prefs.json");
  EXPECT_EQ(OnDisk(), nlohmann::json({{"FPS", 1}}));
}

}  // namespace
}  // namespace engine::test
