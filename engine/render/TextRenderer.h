#pragma once
// Lays out and draws UTF-8 text with a GlFont into a SpriteBatch: lines
// broken at '\n' and, when wrapping, at the last space before the edge (or
// between any two characters, as Chinese text has no spaces), aligned inside
// a screen rectangle.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class GlFont;

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 16.0f;  ///< pixel size of the font
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Left;
  TextVerticalAlign vertical = TextVerticalAlign::Top;
  bool wrap = true;          ///< break lines at the rectangle's width
  float lineSpacing = 1.0f;  ///< multiplies the font's line height
};

class TextRenderer {
 public:
  explicit TextRenderer(GlFont& font) : font_(font) {}

  /// Width of the widest line and height of all lines, in pixels; wrapWidth
  /// 0 breaks lines only at '\n'.
  Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0.0f);
  /// Queues the text's glyphs, laid out inside rect (overflow is not cut).
  void Draw(SpriteBatch& batch, std::string_view text, const ScreenRect& rect,
            const TextStyle& style);

  /// The characters of UTF-8 text; malformed bytes read as U+FFFD.
  static std::u32string DecodeUtf8(std::string_view text);

 private:
  struct Line {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
  };
  std::vector<Line> Layout(const std::u32string& text, int size, float wrapWidth);
  float Advance(char32_t character, int size);
  bool Emit(SpriteBatch& batch, const std::u32string& text, const ScreenRect& rect,
            const TextStyle& style);

  GlFont& font_;
};

}  // namespace engine
