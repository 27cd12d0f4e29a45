/*
 * Checks that Prefs writes its values through to a JSON file, gives defaults for what it can't
 * use, and moves damaged files aside under numbered names. Prefs is shared static state: the
 * fixture points it at an empty folder before a test and resets it afterwards. Tests either set
 * values and inspect the file directly, or write raw text and call Prefs::Load, without which
 * Prefs would not see it. Captured log lines show how often a problem is reported.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "PlatformFixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public PlatformTest {
 protected:
  std::string File() const { return root + "/config/prefs.json"; }
  // Parses the file itself and so bypasses what Prefs holds in memory. The file must exist,
  // because the result of ReadFile is dereferenced unchecked.
  nlohmann::json OnDisk() const { return nlohmann::json::parse(*Paths::ReadFile(File())); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following Load.
  void WriteRaw(const std::string& text) const { std::ofstream(File()) << text; }
};

TEST_F(PrefsTest, ValuesSurviveAReloadWithTheirTypes) {
  Prefs::SetInt("QT", 2);
  Prefs::SetInt("GC2", -399);
  Prefs::SetFloat("SNS", 12.5f);
  Prefs::SetFloat("tiny", 0.1f);
  Prefs::SetFloat("whole", 3.0f);
  Prefs::SetString("name", "z\xc3\xa9ro \"quoted\"\n");
  Prefs::SetString("", "empty key");

  nlohmann::json disk = OnDisk();
  EXPECT_TRUE(disk["QT"].is_number_integer());
  // A whole float must keep its fraction mark in the file (3.0, not 3), or its type would be lost
  // on reload.
  EXPECT_TRUE(disk["whole"].is_number_float());

  // Emptying the memory first proves that the values below come from the file.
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
  EXPECT_EQ(Prefs::GetInt("float", -1), -1);
  EXPECT_EQ(Prefs::GetInt("string", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("int", 12.5f), 7.0f);  // a whole number is a fine float
  EXPECT_EQ(Prefs::GetFloat("string", 12.5f), 12.5f);
  EXPECT_EQ(Prefs::GetString("int", "d"), "d");
  // Setting another type replaces the value.
  Prefs::SetFloat("int", 2.5f);
  EXPECT_EQ(Prefs::GetFloat("int", 0), 2.5f);
  EXPECT_EQ(Prefs::GetInt("int", -1), -1);
}

// A value is refused when it doesn't fit the type asked for: 3000000000 is above the Int32 limit
// of 2147483647, 6900.5 has a fraction, and 1e39 is beyond the largest float, about 3.4e38. The
// limit itself and 6900.0 are accepted without a log line.
TEST_F(PrefsTest, RefusedValueIsSaidOnceAndTheFileKeptBeforeItIsOverwritten) {
  WriteRaw(R"({"big": 3000000000, "neg": -3000000000, "max": 2147483647, "half": 6900.5, "whole": 6900.0,
              "text": "abc", "huge": 1e39, "QT": 2147483647})");
  Prefs::Load(File());
  LogCapture cap;
  EXPECT_EQ(Prefs::GetInt("big", 1), 1);
  EXPECT_EQ(Prefs::GetInt("big", 1), 1);
  EXPECT_EQ(Prefs::GetInt("neg", 1), 1);
  EXPECT_EQ(Prefs::GetInt("max", 1), 2147483647);
  EXPECT_EQ(Prefs::GetInt("half", 1), 1);
  EXPECT_EQ(Prefs::GetInt("whole", 1), 6900);
  EXPECT_EQ(Prefs::GetInt("text", 1), 1);
  EXPECT_EQ(Prefs::GetFloat("huge", 1), 1.0f);
  // Outside the range 1 to 3 the default 2 is returned. Clamping to the nearest end would give 3.
  EXPECT_EQ(Prefs::GetInt("QT", 2, 1, 3), 2);
  EXPECT_EQ(cap.Lines().size(), 6u);  // big (once), neg, half, text, huge, QT
  EXPECT_EQ(cap.Count("\"big\""), 1);
  // The first refusal kept the file as it was, before any write could replace it.
  Prefs::SetInt("big", 5);
  EXPECT_EQ(nlohmann::json::parse(*Paths::ReadFile(File() + ".corrupt.1"))["big"], 3000000000u);
  // Six refusals after one load share a single copy.
  EXPECT_FALSE(fs::exists(File() + ".corrupt.2"));
}

TEST_F(PrefsTest, KeysThatAreNeitherNumberNorStringAreDroppedAndTheRestKept) {
  WriteRaw(R"({"SC": 4, "flag": true, "nothing": null, "list": [1], "deep": {"a": {"b": 1}}, "SNS": 2.5})");
  LogCapture cap;
  Prefs::Load(File());
  EXPECT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Count("\"nothing\""), 1);
  // No setter has run, so Load itself must have rewritten the file without the four dropped keys.
  EXPECT_EQ(OnDisk(), nlohmann::json({{"SC", 4}, {"SNS", 2.5}}));
  EXPECT_TRUE(fs::exists(File() + ".corrupt.1"));
  EXPECT_EQ(Prefs::GetInt("SC", 0), 4);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheDisk) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  Prefs::DeleteKey("never there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));
  EXPECT_EQ(OnDisk(), nlohmann::json({{"b", 2}}));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("b"));
  Prefs::Load(File());
  EXPECT_FALSE(Prefs::HasKey("b"));
  // Deleting everything leaves a file with an empty object, not a missing file.
  EXPECT_EQ(OnDisk(), nlohmann::json::object());
}

TEST_F(PrefsTest, MissingFileIsEmptyAndSilent) {
  LogCapture cap;
  Prefs::Load(root + "/config/none.json");
  EXPECT_FALSE(Prefs::HasKey("QT"));
  EXPECT_TRUE(cap.Lines().empty());
}

// An empty file counts as corrupt, unlike a missing one. The 100000 nested brackets would exhaust
// the stack of a parser that recurses without a limit, and the NUL bytes follow an object that is
// valid by itself.
TEST_F(PrefsTest, CorruptFileGivesDefaultsOneLineAndIsKeptAside) {
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string deepInKey = "{\"QT\": " + std::string(100000, '{') ;
  std::string nuls = "{\"QT\": 3}" + std::string(1000, '\0');
  int kept = 0;
  for (const std::string& corrupt : {std::string("{\"QT\": 3,"), std::string("[1, 2]"), std::string(),
                                     std::string("\"text\""), deep, deepInKey, nuls}) {
    SCOPED_TRACE(corrupt.substr(0, 20));
    WriteRaw(corrupt);
    LogCapture cap;
    Prefs::Load(File());
    EXPECT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Count(File()), 1);
    EXPECT_EQ(Prefs::GetInt("QT", 1), 1);
    // The number keeps rising while older copies are removed: seven corrupt files leave copies 3
    // to 7.
    std::string aside = File() + ".corrupt." + std::to_string(++kept);
    EXPECT_EQ(Paths::ReadFile(aside), corrupt);
    // The damaged file is moved, not copied, so nothing stands at the original path until the next
    // set.
    EXPECT_FALSE(fs::exists(File()));

    Prefs::SetInt("RES", 2);
    EXPECT_EQ(OnDisk(), nlohmann::json({{"RES", 2}}));
    EXPECT_EQ(Paths::ReadFile(aside), corrupt);
  }
  // Only the newest copies are kept.
  EXPECT_EQ(Entries(root + "/config"), (std::vector<std::string>{"prefs.json", "prefs.json.corrupt.3",
                                                                 "prefs.json.corrupt.4", "prefs.json.corrupt.5",
                                                                 "prefs.json.corrupt.6", "prefs.json.corrupt.7"}));
}

// Opening a fifo that has no writer can block for good, and /dev/zero has no end, so the kind and
// size must be checked before reading. The sparse file claims 2 GiB while using hardly any disk
// space.
TEST_F(PrefsTest, SpecialFilesAndHugeFilesAreSetAsideWithoutBeingRead) {
  auto folder = [&] { fs::create_directory(File()); };
  auto device = [&] { fs::create_symlink("/dev/zero", File()); };
  auto fifo = [&] { ASSERT_EQ(mkfifo(File().c_str(), 0600), 0); };
  auto sparse = [&] {
    std::ofstream(File()) << "{}";
    fs::resize_file(File(), std::uintmax_t{2} << 30);
  };
  auto dangling = [&] { fs::create_symlink(root + "/nowhere", File()); };
  int kept = 0;
  for (const auto& make : std::vector<std::function<void()>>{folder, device, fifo, sparse, dangling}) {
    make();
    LogCapture cap;
    Prefs::Load(File());
    EXPECT_EQ(cap.Count(File()), 1);
    // symlink_status looks at the link itself. A plain exists follows it, and would report a
    // dangling link as gone even if it were still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(File())));
    EXPECT_TRUE(fs::exists(fs::symlink_status(File() + ".corrupt." + std::to_string(++kept))));
    Prefs::SetInt("QT", 3);
    Prefs::Load(File());
    EXPECT_EQ(Prefs::GetInt("QT", 0), 3);
    // The next maker needs a free path, since creating a link, folder or fifo fails on an existing
    // name.
    fs::remove(File());
  }
}

TEST_F(PrefsTest, WritesLeaveNoTempFiles) {
  for (int i = 0; i < 5; ++i) Prefs::SetInt("GC" + std::to_string(i), i);
  Prefs::DeleteKey("GC0");
  EXPECT_EQ(Entries(root + "/config"), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, NonFiniteFloatIsRefused) {
  Prefs::SetFloat("SNS", 12.5f);
  LogCapture cap;
  Prefs::SetFloat("SNS", std::numeric_limits<float>::quiet_NaN());
  Prefs::SetFloat("SNS", std::numeric_limits<float>::infinity());
  // Both refused writes are logged, whereas a refused read is logged once per key. JSON has no
  // form for NaN or infinity, so the old value must stay, on disk too, as the reload shows.
  EXPECT_EQ(cap.Count("SNS"), 2);
  Prefs::Load(File());
  EXPECT_EQ(Prefs::GetFloat("SNS", 0), 12.5f);
}

TEST_F(PrefsTest, DefaultFileIsInTheConfigFolder) {
  // After a reset without a Load, the first set has to find the default path by itself.
  Prefs::Reset();
  Prefs::SetInt("FPS", 1);
  EXPECT_EQ(Prefs::FilePath(), Paths::ConfigDir() + "/prefs.json");
  EXPECT_EQ(OnDisk(), nlohmann::json({{"FPS", 1}}));
}

}  // namespace
}  // namespace engine::test
