#pragma once
// A picture for UI images: part of a texture from content, with the borders
// a sliced image keeps unstretched. Content names sprites by path; the
// content loader makes them.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/AssetCodec.h"

namespace engine {

struct Sprite {
  static inline const std::string kKind = "a sprite";
  std::string name;
  std::string texture;  ///< content path of the picture file
  Vec4 rect{0};         ///< x, y, width, height in texture pixels; zero size: the whole texture
  Vec4 border{0};       ///< left, bottom, right, top pixels kept unscaled when sliced
};

template <>
struct FieldCodec<std::shared_ptr<const Sprite>> : AssetFieldCodec<const Sprite> {
  static std::string Name() { return "Sprite"; }
};

}  // namespace engine
