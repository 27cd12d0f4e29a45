/*
 * Opens a font file with FreeType and packs glyph bitmaps into one coverage texture, row by row.
 * Load has to succeed first, with a GL context current, because it creates both the face and the
 * atlas. After that a lookup either hits the glyph map or sets the face's size, renders the
 * character, uploads it at the pen position and stores its place. The map, the pen and the atlas
 * describe the same content, so they are reset together.
 */
#include "engine/render/GlFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlTexture.h"

namespace engine {
namespace {

constexpr int kPadding = 1;  // keeps linear filtering from bleeding between glyphs

// Debian's places for CJK fonts first, then a Latin font as the last resort.
const char* const kKnownFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
    "/usr/local/share/fonts/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The error_code overload keeps a missing or unreadable path from throwing; it just counts as no
// file.
bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// FreeType gives these measures in 64ths of a pixel, so 96 becomes 1.5.
float FromFixed(long value) { return static_cast<float>(value) / 64.0f; }

}  // namespace

std::string GlFont::FindFontFile(const std::string& preferred) {
  if (IsFile(preferred)) return preferred;
  for (const char* known : kKnownFonts) {
    if (IsFile(known)) return known;
  }
  return {};
}

GlFont::GlFont(int atlasSize) : atlasSize_(std::max(16, atlasSize)) {}

GlFont::~GlFont() {
  // The face goes first, because closing the library also frees the faces opened from it.
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

bool GlFont::Load(const std::string& preferred) {
  if (!preferred.empty() && !IsFile(preferred)) {
    Log::Warning("Font ", preferred, " not found; looking in the usual places");
  }
  file_ = FindFontFile(preferred);
  if (file_.empty()) {
    Log::Warning("No font found (install fonts-wqy-microhei); text will not be drawn");
    return false;
  }
  if (!library_ && FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    Log::Warning("FreeType could not start; text will not be drawn");
    return false;
  }
  if (face_) FT_Done_Face(face_);
  face_ = nullptr;
  if (FT_New_Face(library_, file_.c_str(), 0, &face_) != 0) {
    face_ = nullptr;
    Log::Warning("Font ", file_, " could not be opened; text will not be drawn");
    return false;
  }
  // Zero matches no clamped size, so the next SetSize really applies to the new face.
  currentSize_ = 0;
  if (!atlas_) atlas_ = GlTexture::Coverage(atlasSize_, atlasSize_);
  // Keys hold only character and size, so glyphs of an earlier font would otherwise be found for
  // this one.
  Clear();
  Log::Info("Font ", file_, " (", face_->family_name ? face_->family_name : "?", ")");
  return true;
}

bool GlFont::SetSize(int pixelSize) {
  if (pixelSize == currentSize_) return true;
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  currentSize_ = pixelSize;
  return true;
}

const Glyph* GlFont::Find(char32_t character, int pixelSize) {
  if (!face_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Sizes are at most 512 and fit the low 16 bits, so keys cannot collide: character 65 at size 16
  // gives 65 * 65536 + 16 = 4259856.
  const std::uint64_t key = (static_cast<std::uint64_t>(character) << 16) |
                            static_cast<std::uint64_t>(pixelSize);
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
  if (!SetSize(pixelSize) || FT_Load_Char(face_, character, FT_LOAD_RENDER) != 0) return nullptr;

  const FT_GlyphSlot slot = face_->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int height = static_cast<int>(bitmap.rows);
  // In an atlas 2048 wide, a glyph of width 10 at pen 2040 would need 2051, so it starts a new row
  // below the tallest glyph of this one.
  if (penX_ + width + kPadding > atlasSize_) {  // next shelf
    penX_ = 0;
    penRow_ += shelfHeight_ + kPadding;
    shelfHeight_ = 0;
  }
  if (penRow_ + height + kPadding > atlasSize_ || width + kPadding > atlasSize_) {
    full_ = true;
    return nullptr;
  }
  // FreeType rows may be padded (pitch): copy them tight for the upload.
  std::vector<unsigned char> tight(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, width,
                tight.begin() + static_cast<std::ptrdiff_t>(row) * width);
  }
  atlas_->WriteCoverage(penX_, penRow_, width, height, tight.data());

  // The bitmap's top row went to atlas row penRow_, which is the smaller v.
  const auto size = static_cast<float>(atlasSize_);
  Glyph glyph;
  glyph.uv = {penX_ / size, (penRow_ + height) / size, (penX_ + width) / size, penRow_ / size};
  glyph.size = Vec2(width, height);
  glyph.bearing = Vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
  glyph.advance = FromFixed(slot->advance.x);
  penX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  // Map elements stay put when the map grows, so the returned pointer holds until Clear.
  return &glyphs_.emplace(key, glyph).first->second;
}

FontMetrics GlFont::Metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Without a usable face, layout still gets plausible numbers: size 20 gives an ascender of 20
  // and a line height of 24.
  if (!face_ || !SetSize(pixelSize)) return {static_cast<float>(pixelSize), 1.2f * pixelSize};
  const FT_Size_Metrics& metrics = face_->size->metrics;
  return {FromFixed(metrics.ascender), FromFixed(metrics.height)};
}

TextureId GlFont::Atlas() const { return atlas_ ? atlas_->Id() : 0; }

void GlFont::Clear() {
  glyphs_.clear();
  penX_ = penRow_ = shelfHeight_ = 0;
  full_ = false;
  if (atlas_) atlas_->ClearCoverage();
}

}  // namespace engine
