/*
 * Checks UTF-8 decoding on its own, then draws text and sprites into a 64 x 64 offscreen
 * framebuffer and judges the result by its pixels. DrawText clears the frame, queues the glyphs of
 * a caller's font between the batch's Begin and End, and returns the captured picture, in which
 * Ink counts the lit pixels of a region. Rects count y from the bottom but captured rows count
 * from the top, so y is flipped wherever a pixel is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/GlFont.h"
#include "engine/render/GlApi.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine::test {
namespace {

constexpr const char* kMoneyShort = "您的金钱不足!";

TEST(TextDecodeTest, Utf8BecomesCharactersAndBadBytesAReplacement) {
  struct Case {
    std::string text;
    std::u32string characters;
  };
  // FF can never begin a sequence, so it becomes one U+FFFD and the b after it survives. E6 82 is
  // a three-byte character cut short and gives one replacement for each byte, not one for the
  // whole. The literal is split before the b because \xFFb would be read as a single hex escape.
  for (const Case& c : {Case{"ab", U"ab"}, Case{"您的", U"您的"}, Case{"\xF0\x9F\x98\x80", U"\U0001F600"},
                        Case{"a\xFF" "b", U"a\uFFFDb"}, Case{"\xE6\x82", U"\uFFFD\uFFFD"}}) {
    EXPECT_EQ(TextRenderer::DecodeUtf8(c.text), c.characters) << c.text;
  }
}

class GlTextTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the batch
    // would be made with no GL context.
    if (IsSkipped()) return;
    batch_ = std::make_unique<SpriteBatch>();
    ASSERT_TRUE(batch_->Valid());
  }
  void TearDown() override {
    // Released before the base teardown, while context_ still exists.
    batch_.reset();
    GlTest::TearDown();
  }
  // Draws text in white on black and gives the picture.
  RgbaImage DrawText(GlFont& font, const std::string& text, ScreenRect rect, TextStyle style) {
    glBindFramebuffer(GL_FRAMEBUFFER, context_->Framebuffer());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    TextRenderer renderer(font);
    batch_->Begin(kSize, kSize);
    renderer.Draw(*batch_, text, rect, style);
    // End comes before Capture so that the queued quads are in the framebuffer when it is read.
    batch_->End();
    return Capture();
  }
  // Lit pixels inside [x0, x1) x [y0, y1), y from the bottom.
  static int Ink(const RgbaImage& image, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
      // Height y from the bottom is row 63 - y of the picture. The text is white, so the red
      // channel alone tells, and the threshold of 64 leaves out the faintest edge pixels.
      for (int x = x0; x < x1; ++x) lit += image.At(x, kSize - 1 - y)[0] > 64;
    }
    return lit;
  }

  std::unique_ptr<SpriteBatch> batch_;
};

TEST_F(GlTextTest, ChineseTextCoversPixelsInsideItsRectOnly) {
  GlFont font;
  ASSERT_TRUE(font.Load());
  if (std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) {
    EXPECT_NE(font.File().find("wqy-microhei"), std::string::npos);
  }
  TextStyle style;
  style.size = 12;
  // Six full-width characters of 12 pixels take 72, more than the rect's 60. Without wrapping they
  // stay on one line instead of breaking to a second one that could land below the rect.
  style.wrap = false;
  const RgbaImage image = DrawText(font, kMoneyShort, {2, 40, 60, 16}, style);
  EXPECT_GT(Ink(image, 2, 40, 62, 56), 60);
  EXPECT_EQ(Ink(image, 0, 0, kSize, 38), 0);
  // A CJK font draws the characters full width, a fallback box would be narrower.
  EXPECT_NEAR(font.Find(U'金', 12)->advance, 12.0f, 1.0f);
}

TEST_F(GlTextTest, AlignmentMovesTheInkAcrossTheRect) {
  GlFont font;
  ASSERT_TRUE(font.Load());
  TextStyle style;
  style.size = 12;
  style.align = TextAlign::Right;
  style.vertical = TextVerticalAlign::Bottom;
  // One 12-pixel character must sit in the bottom right corner: ink within the last 14 columns and
  // lowest 16 rows, none to the left and none above.
  const RgbaImage image = DrawText(font, "钱", {0, 0, kSize, kSize}, style);
  EXPECT_GT(Ink(image, kSize - 14, 0, kSize, 16), 10);
  EXPECT_EQ(Ink(image, 0, 0, kSize - 14, kSize), 0);
  EXPECT_EQ(Ink(image, 0, 16, kSize, kSize), 0);
}

TEST_F(GlTextTest, WrappingBreaksAtSpacesOrBetweenChineseCharacters) {
  GlFont font;
  ASSERT_TRUE(font.Load());
  TextRenderer text(font);
  TextStyle style;
  style.size = 16;
  const float line = font.Metrics(16).lineHeight;
  const Vec2 one = text.Measure("您的金钱不足", style);
  EXPECT_NEAR(one.y, line, 0.01f);
  // At 16 pixels a character the six take 96, so the limit is 49: three fit on a line and the
  // other three go to a second. The extra pixel absorbs rounding.
  const Vec2 wrapped = text.Measure("您的金钱不足", style, one.x / 2 + 1);
  EXPECT_NEAR(wrapped.y, 2 * line, 0.01f);
  EXPECT_LE(wrapped.x, one.x / 2 + 1);
  const float word = text.Measure("money", style).x;
  EXPECT_NEAR(text.Measure("money money", style, word + 4).y, 2 * line, 0.01f);
  EXPECT_NEAR(text.Measure("money money", style, word + 4).x, word, 0.01f);  // no trailing space
  // The final newline opens a third, empty line, and that line counts towards the height.
  EXPECT_NEAR(text.Measure("a\nb\n", style).y, 3 * line, 0.01f);
}

TEST_F(GlTextTest, AFullAtlasStartsAfreshAndKeepsDrawing) {
  GlFont font(64);  // room for about sixteen 12-pixel glyphs
  ASSERT_TRUE(font.Load());
  TextStyle style;
  style.size = 12;
  style.wrap = false;
  // These are 14 different characters and the next call brings five new ones, 19 in all, so the
  // atlas runs out during the second draw, whose glyphs must still appear.
  DrawText(font, "您的金钱不足一二三四五六七八", {0, 0, kSize, 16}, style);
  const RgbaImage image = DrawText(font, "九十百千万", {0, 40, kSize, 16}, style);
  EXPECT_FALSE(font.Full());
  EXPECT_GT(Ink(image, 0, 40, kSize, 56), 40);
}

TEST_F(GlTextTest, AMissingFontSettingFallsBackWithALogLine) {
  LogCapture log;
  GlFont font;
  // Load still succeeds with a path that does not exist: it logs the path and ends up with the
  // file FindFontFile gives.
  ASSERT_TRUE(font.Load("/nonexistent/font.ttf"));
  EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
  EXPECT_EQ(font.File(), GlFont::FindFontFile());
}

TEST_F(GlTextTest, WithoutAFontTextDrawsNothing) {
  GlFont font;  // never loaded
  EXPECT_FALSE(font.Loaded());
  const RgbaImage image = DrawText(font, kMoneyShort, {0, 0, kSize, kSize}, {});
  EXPECT_EQ(Ink(image, 0, 0, kSize, kSize), 0);
}

TEST_F(GlTextTest, SpritesUseBottomLeftPixelsAndBlendInOrder) {
  glBindFramebuffer(GL_FRAMEBUFFER, context_->Framebuffer());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  batch_->Begin(kSize, kSize);
  batch_->Draw({0, 0, 16, 8}, {1, 0, 0, 1});
  // Half-transparent blue gives (128, 0, 128) where it covers the red and (0, 0, 128) over black.
  // Drawn in the other order, the red would hide the blue at x 12.
  batch_->Draw({8, 0, 16, 8}, {0, 0, 1, 0.5f});  // half over the red
  batch_->SetClip(ScreenRect{40, 40, 8, 8});
  // The quad spans 32 to 64 both ways but the clip keeps only 40 to 48, so (44, 44) turns green
  // and (34, 34) stays black. Changing the clip before and after it splits the batch into the
  // three draws counted below.
  batch_->Draw({32, 32, 32, 32}, {0, 1, 0, 1});
  batch_->SetClip(std::nullopt);  // the clip ends with the quads it was set for
  batch_->Draw({56, 0, 8, 8}, {1, 1, 1, 1});
  batch_->End();
  EXPECT_EQ(batch_->DrawCalls(), 3) << "one draw for each run of texture and clip";
  const RgbaImage image = Capture();
  const int bottom = kSize - 1;
  EXPECT_TRUE(Near(image.At(2, bottom), 255, 0, 0));
  EXPECT_TRUE(Near(image.At(2, bottom - 8), 0, 0, 0));  // just above the quad
  EXPECT_TRUE(Near(image.At(12, bottom), 128, 0, 128, 2));
  EXPECT_TRUE(Near(image.At(20, bottom), 0, 0, 128, 2));
  EXPECT_TRUE(Near(image.At(44, bottom - 44), 0, 255, 0));
  EXPECT_TRUE(Near(image.At(34, bottom - 34), 0, 0, 0));  // clipped away
  EXPECT_TRUE(Near(image.At(60, bottom - 4), 255, 255, 255));
}

}  // namespace
}  // namespace engine::test
