/*
 * Checks that sharing a picture copies it into a shared folder under a name not yet taken and then
 * hands the copy, not the original, to the desktop opener. A hook stands in for the desktop and
 * records each target, so the tests can tell a real hand-over from a headless run that only logs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlatformFixture.h"
#include "engine/platform/ShareBridge.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class ShareBridgeTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    picture = Paths::DataDir() + "/VornSelfie.jpg";
    std::ofstream(picture) << "jpeg bytes";
    DesktopOpener::SetHook([this](const std::string& target) {
      opened.push_back(target);
      // Returning true reports to the opener that the target was opened.
      return true;
    });
  }
  std::string picture;
  std::vector<std::string> opened;
};

TEST_F(ShareBridgeTest, CopiesUnderUniqueNamesAndOpensTheCopy) {
  DesktopOpener::SetHeadless(false);
  std::string dir = root + "/data/shared";
  EXPECT_EQ(ShareBridge::ShareImage(picture), dir + "/VornSelfie.jpg");
  // The number goes before the extension and counts up from 1, so earlier copies are kept.
  EXPECT_EQ(ShareBridge::ShareImage(picture), dir + "/VornSelfie-1.jpg");
  EXPECT_EQ(ShareBridge::ShareImage(picture), dir + "/VornSelfie-2.jpg");
  EXPECT_EQ(Paths::ReadFile(dir + "/VornSelfie-2.jpg"), "jpeg bytes");
  EXPECT_EQ(opened, (std::vector<std::string>{dir + "/VornSelfie.jpg", dir + "/VornSelfie-1.jpg",
                                              dir + "/VornSelfie-2.jpg"}));
}

TEST_F(ShareBridgeTest, HeadlessCopiesAndOnlyLogs) {
  LogCapture cap;
  std::optional<std::string> copy = ShareBridge::ShareImage(picture);
  // Stops the test here if there is no copy, since the next line dereferences the optional.
  ASSERT_TRUE(copy);
  EXPECT_TRUE(fs::exists(*copy));
  EXPECT_TRUE(cap.Contains("headless"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(ShareBridgeTest, MissingPictureIsLoggedAndNothingShared) {
  DesktopOpener::SetHeadless(false);
  LogCapture cap;
  EXPECT_EQ(ShareBridge::ShareImage(root + "/none.jpg"), std::nullopt);
  EXPECT_EQ(cap.Count(root + "/none.jpg"), 1);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace engine::test
