/*
 * Turns UTF-8 text into positioned glyph quads: the bytes are decoded to code points, Layout cuts
 * these into index ranges with widths, and Emit walks each range with a pen and queues a textured
 * quad for each visible glyph. Measure runs the same decoding and layout without drawing. Glyphs
 * come from the font's shared atlas, which can fill up while they are looked up; Draw then flushes
 * the batch, clears the font and tries once more.
 */
#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/render/GlFont.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Rounds to whole pixels with a floor of 1: 15.5 gives 16 and 0.3 gives 1.
int PixelSize(const TextStyle& style) {
  return std::max(1, static_cast<int>(std::lround(style.size)));
}

}  // namespace

std::u32string TextRenderer::DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the sequence length. A stray continuation byte, or 0xF8
    // and above, matches no pattern and gets 0, which marks it as malformed.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                   : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t value = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F)
                                                                                    : (lead & 0x07);
    bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      // Each continuation byte adds six bits: E4 BD A0 goes from 0x4 to 0x13D to 0x4F60.
      value = (value << 6) | (next & 0x3F);
    }
    out.push_back(ok ? value : kReplacement);
    // A malformed sequence skips only its first byte, so decoding picks up again at the next valid
    // lead. A text ending in E4 BD thus gives two replacement characters.
    i += ok ? static_cast<size_t>(length) : 1;
  }
  return out;
}

// A glyph the font cannot supply counts as zero wide, matching Emit, which skips it without moving
// the pen.
float TextRenderer::Advance(char32_t character, int size) {
  const Glyph* glyph = font_.Find(character, size);
  return glyph ? glyph->advance : 0.0f;
}

std::vector<TextRenderer::Line> TextRenderer::Layout(const std::u32string& text, int size,
                                                     float wrapWidth) {
  // Starting with one line means empty text still has the height of a line.
  std::vector<Line> lines(1);
  size_t lastSpace = std::u32string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    Line& line = lines.back();
    if (text[i] == U'\n') {
      line.end = i;
      lines.push_back({i + 1, i + 1, 0.0f});
      lastSpace = std::u32string::npos;
      continue;
    }
    const float advance = Advance(text[i], size);
    // The last test keeps at least one character on a line, so one wider than wrapWidth is still
    // placed.
    if (wrapWidth > 0.0f && line.width + advance > wrapWidth && i > line.begin) {
      if (text[i] == U' ') {  // a space at the edge just ends the line
        line.end = i;
        lines.push_back({i + 1, i + 1, 0.0f});
        lastSpace = std::u32string::npos;
        continue;
      }
      // Break after the last space of the line, else just before this character.
      const size_t next = lastSpace != std::u32string::npos ? lastSpace + 1 : i;
      // The space stays in the line's range but not in its width, so it does not shift centred or
      // right-aligned text. With 10-pixel characters and a width of 50, "ab cdef" breaks at 'e':
      // the first line counts 20, and the next starts with "cd" at 20 before 'e' makes it 30.
      line.end = next;
      Line wrapped{next, next, 0.0f};
      for (size_t k = next; k < i; ++k) wrapped.width += Advance(text[k], size);
      line.width = 0.0f;
      for (size_t k = line.begin; k < next; ++k) {
        if (!(k + 1 == next && text[k] == U' ')) line.width += Advance(text[k], size);
      }
      // This may move the vector's storage, so `line` must not be used after it; the code below
      // goes through lines.back().
      lines.push_back(wrapped);
      lastSpace = std::u32string::npos;
    }
    if (text[i] == U' ') lastSpace = i;
    lines.back().width += advance;
    lines.back().end = i + 1;
  }
  return lines;
}

Vec2 TextRenderer::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
  const int size = PixelSize(style);
  const std::u32string characters = DecodeUtf8(text);
  float width = 0.0f;
  const std::vector<Line> lines = Layout(characters, size, wrapWidth);
  for (const Line& line : lines) width = std::max(width, line.width);
  return {width, font_.Metrics(size).lineHeight * style.lineSpacing * lines.size()};
}

void TextRenderer::Draw(SpriteBatch& batch, std::string_view text, const ScreenRect& rect,
                        const TextStyle& style) {
  if (!font_.Loaded() || text.empty()) return;
  const std::u32string characters = DecodeUtf8(text);
  if (Emit(batch, characters, rect, style)) return;
  // The atlas filled up: draw what was queued with it, start it afresh, retry.
  batch.Flush();
  // Queued quads hold coordinates into the old atlas, so the flush has to come first.
  font_.Clear();
  Emit(batch, characters, rect, style);
}

bool TextRenderer::Emit(SpriteBatch& batch, const std::u32string& text, const ScreenRect& rect,
                        const TextStyle& style) {
  const int size = PixelSize(style);
  const std::vector<Line> lines = Layout(text, size, style.wrap ? rect.width : 0.0f);
  // Layout has looked up every character except line breaks, so a full atlas shows here, before
  // any quad is queued.
  if (font_.Full()) return false;
  const FontMetrics metrics = font_.Metrics(size);
  const float lineHeight = metrics.lineHeight * style.lineSpacing;
  const float block = lineHeight * static_cast<float>(lines.size());
  float top = rect.y + rect.height;
  // Centres the block with y up: a rectangle at 100, 60 high, with a block of 40 gives a top of
  // 150, leaving 10 above and below.
  if (style.vertical == TextVerticalAlign::Middle) top = rect.y + (rect.height + block) * 0.5f;
  if (style.vertical == TextVerticalAlign::Bottom) top = rect.y + block;

  float baseline = std::round(top - metrics.ascender);
  for (const Line& line : lines) {
    float pen = rect.x;
    if (style.align == TextAlign::Center) pen += (rect.width - line.width) * 0.5f;
    if (style.align == TextAlign::Right) pen += rect.width - line.width;
    pen = std::round(pen);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Glyph* glyph = font_.Find(text[i], size);
      if (!glyph) {
        if (font_.Full()) return false;
        continue;
      }
      const float x = pen + glyph->bearing.x;
      // The quad needs its bottom edge, while bearing.y reaches up to the glyph's top: baseline
      // 100, bearing 12 and height 15 give 97.
      const float y = baseline + glyph->bearing.y - glyph->size.y;
      if (glyph->size.x > 0 && glyph->size.y > 0) {
        batch.Draw({x, y, glyph->size.x, glyph->size.y}, style.color, font_.Atlas(), glyph->uv);
      }
      pen += glyph->advance;
    }
    // Rounding the step as well as the first baseline keeps every baseline on a whole pixel.
    baseline -= std::round(lineHeight);
  }
  return true;
}

}  // namespace engine
