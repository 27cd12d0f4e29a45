/*
 * Checks which addresses count as web addresses and what happens when one is opened. A valid
 * address is remembered as the last opened and then either logged, when headless, or passed to the
 * desktop hook; a refused one leaves only a log line. The hook collects what it is given, so an
 * empty list proves that nothing was handed on.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"

namespace engine::test {
namespace {

class UrlOpenerTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    DesktopOpener::SetHook([this](const std::string& target) {
      handedOn.push_back(target);
      return true;
    });
  }
  std::vector<std::string> handedOn;
};

TEST_F(UrlOpenerTest, AcceptsOnlyWellFormedWebAddresses) {
  struct Case {
    std::string url;
    bool valid;
  } cases[] = {
      {"http://example.com", true},
      {"https://example.com/path?q=1&r=%20#top", true},
      {"HTTPS://Example.COM", true},
      {"http://user@host:8080/x", true},
      {"http://[::1]:80/", true},
      {"http://127.0.0.1", true},
      {"", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://a b", false},
      {"http://example.com/\n", false},
      {"http://example.com/\x7f", false},
      {"http://ex\xc3\xa9.com", false},
      {"http://", false},
      {"https:///path", false},
      {"http://host:/", false},
      {"http://host:port", false},
      {"http://a;b", false},
      {"http:/example.com", false},
      {" http://example.com", false},
      {std::string("http://a\0b", 10), false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsValid(c.url), c.valid) << '"' << c.url << '"';
}

TEST_F(UrlOpenerTest, HeadlessOnlyLogs) {
  LogCapture cap;
  EXPECT_TRUE(UrlOpener::Open("https://example.com/game"));
  EXPECT_TRUE(cap.Contains("open url: https://example.com/game"));
  EXPECT_EQ(UrlOpener::LastOpened(), "https://example.com/game");
  EXPECT_TRUE(handedOn.empty());
}

TEST_F(UrlOpenerTest, DesktopHandsTheAddressOnAsOneArgument) {
  DesktopOpener::SetHeadless(false);
  // The & and $(id) mean something to a shell, so the hook must receive them unexpanded, in one
  // string equal to the input.
  EXPECT_TRUE(UrlOpener::Open("https://example.com/a?x=1&y=$(id)"));
  EXPECT_EQ(handedOn, std::vector<std::string>{"https://example.com/a?x=1&y=$(id)"});
}

TEST_F(UrlOpenerTest, RefusalIsLoggedOnOneLineAndOpensNothing) {
  DesktopOpener::SetHeadless(false);
  LogCapture cap;
  // Written out raw, the line break would make the rest look like a genuine "open url:" entry,
  // hence the check for exactly one line.
  EXPECT_FALSE(UrlOpener::Open("javascript:alert(1)\nopen url: fake"));
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_TRUE(cap.Contains("refused"));
  EXPECT_FALSE(cap.Contains("\n"));
  EXPECT_TRUE(handedOn.empty());
  EXPECT_EQ(UrlOpener::LastOpened(), "");
}

}  // namespace
}  // namespace engine::test
