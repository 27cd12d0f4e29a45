/*
 * Creates GL textures of two kinds: mipmapped RGBA pictures and one-channel coverage maps that are
 * filled piece by piece. Load decodes a file and hands it to FromImage; Coverage makes an empty
 * map, which WriteCoverage then updates. Each object owns its GL name and deletes it, so a context
 * must be current at creation, use and destruction.
 */
#include "engine/render/GlTexture.h"

#include <algorithm>
#include <vector>

#include "engine/render/GlApi.h"
#include "engine/render/Screenshot.h"

namespace engine {

// Returns null for an empty picture, before any GL name is made.
std::unique_ptr<GlTexture> GlTexture::FromImage(const RgbaImage& image, bool repeat) {
  if (image.width <= 0 || image.height <= 0) return nullptr;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  // GL's first row is v = 0, the bottom: upload the picture's rows bottom up.
  for (int row = 0; row < image.height; ++row) {
    // In a picture 4 rows high, row 0 goes to texel row 3 and row 3 to texel row 0.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, image.height - 1 - row, image.width, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, image.At(0, row));
  }
  // Mipmaps are computed from the base level, so this has to follow the last row.
  glGenerateMipmap(GL_TEXTURE_2D);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GlCheck("uploading a texture");
  return std::unique_ptr<GlTexture>(new GlTexture(id, image.width, image.height));
}

void GlTexture::SetFiltering(int anisotropy, bool trilinear) {
  glBindTexture(GL_TEXTURE_2D, id_);
  // Both choices read mipmaps, so a texture without them, such as a coverage map, would become
  // incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  GLfloat most = 1;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &most);
  if (glGetError() != GL_NO_ERROR) return;  // no anisotropic filtering on this driver
  // Keeps the value between 1 and the driver's limit: with a limit of 8, 16 becomes 8 and 0
  // becomes 1.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY,
                  std::clamp(static_cast<GLfloat>(anisotropy), 1.0f, std::max(most, 1.0f)));
  glGetError();
}

std::unique_ptr<GlTexture> GlTexture::Load(const std::string& path, bool repeat) {
  auto image = Screenshot::Load(path);
  return image ? FromImage(*image, repeat) : nullptr;
}

std::unique_ptr<GlTexture> GlTexture::Coverage(int width, int height) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // There are no mipmaps here, and GL's default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Sampled as (1, 1, 1, coverage), the atlas draws through the sprite shader
  // like any picture, tinted by the text colour.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  auto texture = std::unique_ptr<GlTexture>(new GlTexture(id, width, height));
  // Storage allocated without data has undefined contents, so it is zeroed before anyone samples
  // it.
  texture->ClearCoverage();
  return texture;
}

GlTexture::~GlTexture() { glDeleteTextures(1, &id_); }

void GlTexture::WriteCoverage(int x, int row, int width, int height, const unsigned char* bytes) {
  if (width <= 0 || height <= 0) return;
  glBindTexture(GL_TEXTURE_2D, id_);
  // Rows are packed one byte per texel. GL's default alignment of 4 would expect a row 5 wide to
  // take 8 bytes and skew the glyphs.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, row, width, height, GL_RED, GL_UNSIGNED_BYTE, bytes);
}

void GlTexture::ClearCoverage() {
  std::vector<unsigned char> zeros(static_cast<size_t>(width_) * height_, 0);
  WriteCoverage(0, 0, width_, height_, zeros.data());
}

}  // namespace engine
