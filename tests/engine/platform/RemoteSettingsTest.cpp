/*
 * Checks the typed lookups of settings against a JSON file on disk, with the caller's default as
 * the answer when the file, the key or a fitting type is missing. The tests put text in the file,
 * call Reload and then read, because lookups answer from what the last Reload took in.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "PlatformFixture.h"

namespace engine::test {
namespace {

class RemoteSettingsTest : public PlatformTest {
 protected:
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller's next Reload. Each call replaces the earlier content.
  void Write(const std::string& text) { std::ofstream(RemoteSettings::FilePath()) << text; }
};

const std::string kNewsDefault = "Could not connect to the server!\nPlease Connect to the Internet";

TEST_F(RemoteSettingsTest, AbsentFileGivesDefaults) {
  EXPECT_EQ(RemoteSettings::GetString("news", kNewsDefault), kNewsDefault);
  EXPECT_EQ(RemoteSettings::GetInt("n", 4), 4);
  EXPECT_EQ(RemoteSettings::GetFloat("f", 0.5f), 0.5f);
}

TEST_F(RemoteSettingsTest, TheShippedServerFileAnswersUntilTheDataFolderHoldsAFetch) {
  const std::string server = root + "/server.json";
  std::ofstream(server) << R"({"news": "Shipped$news"})";
  RemoteSettings::SetServerFile(server);
  RemoteSettings::Reload();
  EXPECT_EQ(RemoteSettings::GetString("news", kNewsDefault), "Shipped$news");
  // Both files exist from here on, and the one at FilePath() must win over the server file.
  Write(R"({"news": "Fetched"})");
  RemoteSettings::Reload();
  EXPECT_EQ(RemoteSettings::GetString("news", kNewsDefault), "Fetched");
}

TEST_F(RemoteSettingsTest, AnswersFromTheFileWithDefaultsForMissingOrMistypedKeys) {
  // The values probe the conversions: 2.5 is not whole and 1e12 does not fit a 32-bit int, so
  // GetInt falls back to -1 for both, while the whole number 2 is accepted as a float.
  Write(R"({"news": "Big sale$Today only", "n": 3, "f": 2.5, "whole": 2, "on": true, "off": 0, "big": 1e12})");
  RemoteSettings::Reload();
  EXPECT_EQ(RemoteSettings::GetString("news", kNewsDefault), "Big sale$Today only");
  EXPECT_EQ(RemoteSettings::GetString("n", "d"), "d");
  EXPECT_EQ(RemoteSettings::GetString("other", "d"), "d");
  EXPECT_EQ(RemoteSettings::GetInt("n", 0), 3);
  EXPECT_EQ(RemoteSettings::GetInt("f", -1), -1);
  EXPECT_EQ(RemoteSettings::GetInt("big", -1), -1);
  EXPECT_EQ(RemoteSettings::GetFloat("f", 0), 2.5f);
  EXPECT_EQ(RemoteSettings::GetFloat("whole", 0), 2.0f);
  EXPECT_EQ(RemoteSettings::GetFloat("news", 1), 1.0f);
  EXPECT_TRUE(RemoteSettings::GetBool("on", false));
  EXPECT_FALSE(RemoteSettings::GetBool("off", true));
  EXPECT_TRUE(RemoteSettings::GetBool("n", true));  // 3 is neither true nor false
}

TEST_F(RemoteSettingsTest, ReadOnceUntilReloaded) {
  Write(R"({"news": "old"})");
  RemoteSettings::Reload();
  Write(R"({"news": "new"})");
  EXPECT_EQ(RemoteSettings::GetString("news", ""), "old");
  RemoteSettings::Reload();
  EXPECT_EQ(RemoteSettings::GetString("news", ""), "new");
}

TEST_F(RemoteSettingsTest, CorruptFileGivesDefaultsAndOneLine) {
  // The three kinds of damage are JSON cut off in the middle, valid JSON whose top level is a list
  // instead of an object, and an empty file.
  for (const char* corrupt : {"{\"news\": ", "[\"news\"]", ""}) {
    SCOPED_TRACE(corrupt);
    Write(corrupt);
    LogCapture cap;
    RemoteSettings::Reload();
    EXPECT_EQ(RemoteSettings::GetString("news", kNewsDefault), kNewsDefault);
    // The capture spans both the reload and the lookup, so a lookup must not report the same
    // corrupt file a second time.
    EXPECT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Count(RemoteSettings::FilePath()), 1);
  }
}

}  // namespace
}  // namespace engine::test
