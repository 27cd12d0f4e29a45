/*
 * Round-trips pictures through image files, first a hand-made one that needs no GL context, then a
 * frame drawn into an offscreen framebuffer. ScreenshotFiles gives a test its own folder and
 * removes it afterwards, while the GL test takes its context from GlTest and is skipped without
 * one. An RgbaImage counts rows from the top and GL counts them from the bottom, so the tests
 * sample one pixel high up and one low down, which a flipped picture would fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/GlApi.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteBatch.h"
#include "tests/engine/render/GlTestContext.h"
#include "TestTempPath.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class ScreenshotFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // The folder carries the running test's name, so two tests of this fixture running side by
    // side do not delete each other's files.
    dir_ = fs::path(::testing::TempDir()) /
           ("screenshot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// A 24 x 16 picture: red top half, blue bottom half, a green pixel at the top-left.
RgbaImage Picture() {
  RgbaImage image(24, 16);
  for (int row = 0; row < image.height; ++row) {
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = image.At(x, row);
      p[row < 8 ? 0 : 2] = 255;
      p[3] = 255;
    }
  }
  // The single green corner breaks the left-right symmetry: without it a mirrored picture would
  // still pass the full pixel comparison.
  image.At(0, 0)[0] = 0;
  image.At(0, 0)[1] = 255;
  return image;
}

TEST_F(ScreenshotFiles, PngAndJpegByExtensionDecodeToTheSamePicture) {
  const RgbaImage image = Picture();
  for (const char* name : {"shot.png", "shot.JPG", "shot.jpeg"}) {
    ASSERT_TRUE(Screenshot::Save(image, File(name))) << name;
    auto loaded = Screenshot::Load(File(name));
    ASSERT_TRUE(loaded) << name;
    EXPECT_EQ(loaded->width, 24);
    EXPECT_EQ(loaded->height, 16);
    // PNG is lossless and must match exactly; JPEG may drift by up to 40 per channel. Rows 2 and
    // 13 also keep away from the colour edge at row 8, where JPEG smears most.
    const int tolerance = std::string(name).ends_with(".png") ? 0 : 40;
    EXPECT_TRUE(Near(loaded->At(12, 2), 255, 0, 0, tolerance)) << name;
    EXPECT_TRUE(Near(loaded->At(12, 13), 0, 0, 255, tolerance)) << name;
  }
  // Compares every byte, including alpha, which Near ignores.
  EXPECT_TRUE(Screenshot::Load(File("shot.png"))->pixels == image.pixels);
  std::ifstream jpeg(File("shot.JPG"), std::ios::binary);
  EXPECT_EQ(jpeg.get(), 0xFF);  // a JPEG starts FF D8, not a PNG signature
  EXPECT_EQ(jpeg.get(), 0xD8);
}

TEST_F(ScreenshotFiles, BadNamesEmptyPicturesAndUnreadableFilesAreRefusedWithALogLine) {
  LogCapture log;
  EXPECT_FALSE(Screenshot::Save(Picture(), File("shot.bmp")));
  EXPECT_TRUE(log.Contains("shot.bmp"));
  EXPECT_FALSE(Screenshot::Save(RgbaImage{}, File("empty.png")));
  EXPECT_FALSE(fs::exists(File("empty.png")));
  EXPECT_FALSE(Screenshot::Save(Picture(), File("no/such/folder/shot.png")));
  EXPECT_FALSE(Screenshot::Load(File("missing.png")));
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // opens it.
  std::ofstream(File("text.png")) << "not a picture";
  EXPECT_FALSE(Screenshot::Load(File("text.png")));
  EXPECT_GE(log.Lines().size(), 5u);
}

using GlScreenshotTest = GlTest;

TEST_F(GlScreenshotTest, CapturedFramesAreTheRightWayUpInTheFiles) {
  glBindFramebuffer(GL_FRAMEBUFFER, context_->Framebuffer());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SpriteBatch batch;
  batch.Begin(kSize, kSize);
  // With kSize 64 the quad covers y 32 to 63 from the bottom, which are rows 0 to 31 of the
  // capture.
  batch.Draw({0, kSize / 2.0f, kSize, kSize / 2.0f}, {1, 0, 0, 1});  // the upper half
  batch.End();
  const RgbaImage frame = Capture();
  ASSERT_EQ(frame.width, kSize);
  ASSERT_EQ(frame.height, kSize);
  EXPECT_TRUE(Near(frame.At(5, 0), 255, 0, 0, 0));
  EXPECT_TRUE(Near(frame.At(5, kSize - 1), 0, 0, 255, 0));

  const fs::path dir = TestTempPath("gl-screenshot");
  fs::create_directories(dir);
  for (const char* name : {"frame.png", "frame.jpg"}) {
    const std::string path = (dir / name).string();
    ASSERT_TRUE(Screenshot::Save(frame, path));
    auto loaded = Screenshot::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width, kSize);
    EXPECT_EQ(loaded->height, kSize);
    EXPECT_TRUE(Near(loaded->At(kSize / 2, 4), 255, 0, 0, 40)) << name;
    EXPECT_TRUE(Near(loaded->At(kSize / 2, kSize - 4), 0, 0, 255, 40)) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
