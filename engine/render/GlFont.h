#pragma once
// A TrueType font (FreeType) and the atlas texture its glyphs are drawn from.
// Glyphs are rasterised the first time a character is needed at a pixel
// size, so the thousands of Chinese characters of a CJK font cost nothing
// until shown.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/SpriteBatch.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

class GlTexture;

struct Glyph {
  UvRect uv;              ///< where it lies in the atlas
  Vec2 size{0.0f};        ///< bitmap size in pixels
  Vec2 bearing{0.0f};     ///< from the pen on the baseline to the bitmap's top-left
  float advance = 0.0f;   ///< pen movement to the next character
};

struct FontMetrics {
  float ascender = 0.0f;    ///< baseline to the top of the tallest glyphs
  float lineHeight = 0.0f;  ///< baseline to baseline
};

class GlFont {
 public:
  /// The first font file that exists: `preferred` (a content setting) when
  /// given, else the CJK font of Debian's fonts-wqy-microhei and a few other
  /// known places. Empty when none is found.
  static std::string FindFontFile(const std::string& preferred = "");

  /// atlasSize: width and height of the glyph atlas in pixels.
  explicit GlFont(int atlasSize = 2048);
  ~GlFont();
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  /// Opens the font (FindFontFile(preferred)) and makes its atlas; needs a
  /// current GL context. Without a usable font it logs one line and text
  /// draws nothing.
  bool Load(const std::string& preferred = "");
  bool Loaded() const { return face_ != nullptr; }
  const std::string& File() const { return file_; }

  /// The glyph of a character at a pixel size, rasterised on first use; null
  /// when the font is not loaded or the atlas is full (Clear, then ask again).
  const Glyph* Find(char32_t character, int pixelSize);
  FontMetrics Metrics(int pixelSize);
  TextureId Atlas() const;
  /// Empties the atlas; glyphs found before must not be drawn afterwards.
  void Clear();
  bool Full() const { return full_; }

 private:
  bool SetSize(int pixelSize);

  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  std::string file_;
  int currentSize_ = 0;
  int atlasSize_;
  std::unique_ptr<GlTexture> atlas_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  // Shelf packing: rows of glyphs filled left to right.
  int penX_ = 0;
  int penRow_ = 0;
  int shelfHeight_ = 0;
  bool full_ = false;
};

}  // namespace engine
