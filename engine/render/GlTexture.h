#pragma once
// A 2D texture on the GPU: pictures from content (sprites, materials' main
// texture) and the glyph atlas of the text renderer. Texture coordinates have
// their origin at the picture's bottom-left.
#include <memory>
#include <string>

#include "engine/render/DrawList.h"

namespace engine {

struct RgbaImage;

class GlTexture {
 public:
  /// Uploads a picture (top row first, as loaded) with mipmaps; `repeat`
  /// tiles it beyond 0..1, else the edges are clamped.
  static std::unique_ptr<GlTexture> FromImage(const RgbaImage& image, bool repeat = true);
  /// Loads a PNG or JPEG file; null (logged) when unreadable.
  static std::unique_ptr<GlTexture> Load(const std::string& path, bool repeat = true);
  /// A cleared one-channel coverage texture that samples as white with the
  /// coverage as alpha (the glyph atlas).
  static std::unique_ptr<GlTexture> Coverage(int width, int height);
  ~GlTexture();
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  /// Writes coverage bytes (rows of `width`, top row first) into a coverage
  /// texture at texel (x, row) counted from its first row.
  void WriteCoverage(int x, int row, int width, int height, const unsigned char* bytes);
  /// Sets every texel of a coverage texture to 0.
  void ClearCoverage();

  /// Texture filtering of a mipmapped picture: anisotropy 1 to 16 (as far
  /// as the driver goes) and blending between mip levels or not.
  void SetFiltering(int anisotropy, bool trilinear);

  TextureId Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  GlTexture(unsigned id, int width, int height) : id_(id), width_(width), height_(height) {}

  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
