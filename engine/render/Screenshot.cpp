/*
 * Moves RGBA pictures between GL framebuffers, memory and image files. Capture makes a context
 * current and lets ReadFramebuffer fetch its pixels and turn the rows over; the result can go
 * straight to Save, which picks the stb encoder by file extension. In the other direction Load
 * reads a file's bytes and leaves the rest to Decode. Both ways use the same tightly packed
 * RgbaImage, so the encoders and copies can work on its bytes directly.
 */
#include "engine/render/Screenshot.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlContext.h"

// The stb implementations live here, private to this file so that another
// module compiling them too cannot clash with ours.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {
namespace {

// Turns "shot.PNG" into ".png" for Save's comparisons. The lambda takes unsigned char because
// std::tolower is undefined for negative values, which a plain char may hold.
std::string LowerExtension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

// Reads from whichever context is current, and leaves the framebuffer bound for reading and the
// pack alignment at 1.
RgbaImage Screenshot::ReadFramebuffer(unsigned framebuffer, int width, int height) {
  RgbaImage image(width, height);
  if (width <= 0 || height <= 0) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  GlCheck("reading back the frame");
  // GL gives the bottom row first; files and RgbaImage want the top row first.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> row(stride);
  // Swaps rows from the outside in, through one spare row. With a height of 5, rows 0 and 4 then 1
  // and 3 change places, and row 2 stays.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), image.At(0, top), stride);
    std::memcpy(image.At(0, top), image.At(0, bottom), stride);
    std::memcpy(image.At(0, bottom), row.data(), stride);
  }
  return image;
}

RgbaImage Screenshot::Capture(GlContext& context) {
  context.MakeCurrent();
  return ReadFramebuffer(context.Framebuffer(), context.Width(), context.Height());
}

bool Screenshot::Save(const RgbaImage& image, const std::string& path, int jpegQuality) {
  // stb gets a bare pointer and trusts the sizes, so the buffer must match them exactly: 640 by
  // 480 needs 1,228,800 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Error("Screenshot ", path, " not written: the picture is empty");
    return false;
  }
  const std::string ext = LowerExtension(path);
  int ok = 0;
  if (ext == ".png") {
    ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4);
  } else if (ext == ".jpg" || ext == ".jpeg") {
    // stb takes a quality from 1 to 100, so 0 becomes 1 and 250 becomes 100. JPEG has no alpha, so
    // that channel is lost.
    ok = stbi_write_jpg(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        std::clamp(jpegQuality, 1, 100));
  } else {
    Log::Error("Screenshot ", path, " not written: use a .png, .jpg or .jpeg file name");
    return false;
  }
  if (!ok) Log::Error("Screenshot ", path, " could not be written");
  return ok != 0;
}

std::optional<RgbaImage> Screenshot::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Warning("Picture ", path, " unreadable: no such file");
    return std::nullopt;
  }
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  return Decode(bytes, path);
}

// `source` serves only to name the picture in the log.
std::optional<RgbaImage> Screenshot::Decode(const std::vector<std::uint8_t>& bytes,
                                            const std::string& source) {
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the copy below can count on four bytes a
  // pixel; `channels` receives the file's own count.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                        &height, &channels, 4);
  if (!data) {
    Log::Warning("Picture ", source, " unreadable: ", stbi_failure_reason());
    return std::nullopt;
  }
  RgbaImage image(width, height);
  // Copied into the image's own storage, since stb's buffer has to go back through
  // stbi_image_free.
  std::memcpy(image.pixels.data(), data, image.pixels.size());
  stbi_image_free(data);
  return image;
}

}  // namespace engine
