#pragma once
// Pictures of the screen: reading back a drawn frame, and writing and reading
// PNG and JPEG files (stb). Images are RGBA, 8 bits a channel, top row first
// as in the files; the read-back turns GL's bottom-up rows the right way up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GlContext;

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes, top row first

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  /// The four bytes of the pixel in column x of row `row` counted from the top.
  std::uint8_t* At(int x, int row) { return &pixels[(static_cast<size_t>(row) * width + x) * 4]; }
  const std::uint8_t* At(int x, int row) const {
    return &pixels[(static_cast<size_t>(row) * width + x) * 4];
  }
};

class Screenshot {
 public:
  /// The pixels of a framebuffer (0: the window's) of the current context.
  static RgbaImage ReadFramebuffer(unsigned framebuffer, int width, int height);
  /// The last frame drawn into a context (makes it current).
  static RgbaImage Capture(GlContext& context);
  /// Writes a PNG (".png") or JPEG (".jpg", ".jpeg") chosen by the file's
  /// extension, any case. Logs and returns false for another extension, an
  /// empty image or a failed write.
  static bool Save(const RgbaImage& image, const std::string& path, int jpegQuality = 90);
  /// Decodes a PNG or JPEG file (anything stb_image reads) to RGBA; logs and
  /// gives nothing when the file is missing or not a picture.
  static std::optional<RgbaImage> Load(const std::string& path);
  /// The same from bytes in memory.
  static std::optional<RgbaImage> Decode(const std::vector<std::uint8_t>& bytes,
                                         const std::string& source);
};

}  // namespace engine
