/*
 * Checks how content paths are resolved and how assets are cached by path. Both tests use the
 * fixture's temporary folder as content root, and refusals are seen as an empty result plus a line
 * in the log.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace engine::test {
namespace {

using ContentRootTest = ContentTest;

TEST_F(ContentRootTest, PathsStayInsideTheContentFolder) {
  EXPECT_EQ(ContentRoot::Path(), root);
  EXPECT_EQ(ContentRoot::Resolve("scenes/town.json"), root + "/scenes/town.json");
  // `.` is dropped and `old/..` cancels out, so this gives the same path as the line above.
  EXPECT_EQ(ContentRoot::Resolve("scenes/./old/../town.json"), root + "/scenes/town.json");
  for (const char* refused : {"/etc/passwd", "../secret.json", "scenes/../../secret.json", "", ".."}) {
    SCOPED_TRACE(refused);
    // Made anew on each turn, so the count of one line belongs to this path alone.
    LogCapture log;
    EXPECT_FALSE(ContentRoot::Resolve(refused).has_value());
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  LogCapture log;
  ContentRoot::Resolve("../x.json");
  EXPECT_TRUE(log.Contains("content path ../x.json leaves the content folder"));
}

TEST_F(ContentRootTest, AssetsAreSharedWhileUsedAndUnknownKindsAreRefused) {
  Write("sounds/a.txt", "alpha");
  auto first = Assets::Load<DummyClip>("sounds/a.txt");
  // The doubled slash is cleaned up before the cache is asked, so both spellings share one clip
  // and one read.
  auto again = Assets::Load<DummyClip>("sounds//a.txt");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text, "alpha");
  EXPECT_EQ(first, again);
  EXPECT_EQ(clipLoads, 1);
  first.reset();
  again.reset();
  // The result is held only for this statement; with both earlier owners reset, the file has to be
  // read a second time.
  EXPECT_NE(Assets::Load<DummyClip>("sounds/a.txt"), nullptr);
  EXPECT_EQ(clipLoads, 2);  // nothing held it, so it was loaded afresh

  LogCapture log;
  EXPECT_EQ(Assets::Load<DummyClip>("sounds/none.txt"), nullptr);
  EXPECT_TRUE(log.Contains("dummy clip sounds/none.txt: cannot be read"));
  // No loader is registered for `int`, so the request fails although the file exists.
  EXPECT_EQ(Assets::Load<int>("sounds/a.txt"), nullptr);
  EXPECT_TRUE(log.Contains("no asset kind is registered"));
  EXPECT_EQ(Assets::Load<DummyClip>("../a.txt"), nullptr);
  EXPECT_TRUE(log.Contains("leaves the content folder"));
}

}  // namespace
}  // namespace engine::test
