/*
 * Keeps a pixel buffer whose length matches its size.
 */
#include "engine/ui/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Negative sizes become 0, and the bytes start at zero, which is transparent black.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(static_cast<size_t>(width_) * height_ * 4) {}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // Checked before any assignment, so a rejected picture leaves the old one and its revision
  // intact.
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Texture ", name, ": ", rgba.size(), " bytes do not make a ", width, " x ", height, " picture");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++revision_;
}

}  // namespace engine
