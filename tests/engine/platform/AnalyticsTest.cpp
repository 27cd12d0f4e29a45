/*
 * Sends events through Analytics and reads the log file back as JSON, one object per line. This
 * checks the layout on disk and not what the service holds in memory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "PlatformFixture.h"
#include "engine/platform/Analytics.h"

namespace engine::test {
namespace {

using AnalyticsTest = PlatformTest;

// A missing file counts as empty and gives no lines. A line that isn't valid JSON makes parse
// throw, which fails the test.
std::vector<nlohmann::json> Lines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(Paths::ReadFile(path).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST_F(AnalyticsTest, EachEventAppendsOneJsonLine) {
  LogCapture cap;
  Analytics::Event("Cassette Found");
  // The key holds a real newline. It must be escaped in the file, or getline would cut the event
  // into two broken lines.
  Analytics::Event("Bought Gun: Shotgun", {{"price", "1500"}, {"line\nbreak", "\"q\""}});
  EXPECT_EQ(Analytics::FilePath(), root + "/data/analytics.jsonl");
  std::vector<nlohmann::json> lines = Lines(Analytics::FilePath());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "Cassette Found");
  EXPECT_EQ(lines[0]["params"], nlohmann::json::object());
  EXPECT_EQ(lines[1]["event"], "Bought Gun: Shotgun");
  EXPECT_EQ(lines[1]["params"], nlohmann::json({{"price", "1500"}, {"line\nbreak", "\"q\""}}));
  // ISO 8601 UTC, e.g. 2024-05-01T12:30:00.250Z
  std::string time = lines[0]["time"];
  EXPECT_EQ(time.size(), 24u);
  EXPECT_EQ(time.back(), 'Z');
  EXPECT_EQ(cap.Count("Cassette Found"), 1);
}

TEST_F(AnalyticsTest, KeepsEarlierEventsAndSurvivesBadText) {
  Analytics::Event("first");
  // The byte 0xFF can't occur in UTF-8, and the JSON library's default output throws on it. The
  // event must still leave one line that parses.
  Analytics::Event("bad \xff utf-8");
  std::vector<nlohmann::json> lines = Lines(Analytics::FilePath());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first");
}

}  // namespace
}  // namespace engine::test
