#pragma once
// A picture made while the game runs (the selfie), held in memory as RGBA
// bytes, rows from the top, for raw images to show. The renderer uploads it
// again whenever its revision changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/AssetCodec.h"

namespace engine {

class Texture {
 public:
  static inline const std::string kKind = "a texture";
  Texture(int width, int height);

  std::string name;
  int width() const { return width_; }
  int height() const { return height_; }
  /// width * height * 4 bytes.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Replaces the picture (a decoder resizes the texture to what it read).
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  uint64_t revision() const { return revision_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t revision_ = 0;
};

template <>
struct FieldCodec<std::shared_ptr<Texture>> : AssetFieldCodec<Texture> {
  static std::string Name() { return "Texture"; }
};

}  // namespace engine
