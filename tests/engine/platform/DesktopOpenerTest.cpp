#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "PlatformFixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Runs the real spawning path against a stand-in "xdg-open" found on PATH.
// Both outcomes are known as soon as Open returns, so nothing waits.
class DesktopOpenerTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    if (const char* path = getenv("PATH")) oldPath = path;
    setenv("PATH", root.c_str(), 1);
  }
  void TearDown() override {
    oldPath ? setenv("PATH", oldPath->c_str(), 1) : unsetenv("PATH");
    PlatformTest::TearDown();
  }
  std::optional<std::string> oldPath;
};

TEST_F(DesktopOpenerTest, HeadlessNeverStartsAProgram) {
  LogCapture cap;
  EXPECT_TRUE(DesktopOpener::Open("https://example.com"));  // no xdg-open on PATH, yet no failure
  EXPECT_FALSE(cap.Contains("cannot start"));
}

TEST_F(DesktopOpenerTest, ReportsWhetherTheHandlerStarted) {
  DesktopOpener::SetHeadless(false);
  LogCapture cap;
  EXPECT_FALSE(DesktopOpener::Open("https://example.com"));
  EXPECT_EQ(cap.Count("cannot start xdg-open"), 1);

  std::string truePath = fs::exists("/usr/bin/true") ? "/usr/bin/true" : "/bin/true";
  fs::create_symlink(truePath, root + "/xdg-open");
  EXPECT_TRUE(DesktopOpener::Open("https://example.com"));
}

}  // namespace
}  // namespace engine::test
