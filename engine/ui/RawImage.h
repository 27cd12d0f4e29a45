#pragma once
// A texture made at run time (the selfie picture) shown over its rectangle.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Texture.h"

namespace engine {

class RawImage : public Graphic {
  ENGINE_CLASS(RawImage, Graphic)

 public:
  std::shared_ptr<Texture> texture;
  /// The part of the texture shown: x, y, width, height in 0..1.
  Vec4 uvRect{0, 0, 1, 1};
};

}  // namespace engine
