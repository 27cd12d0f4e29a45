#pragma once
// A sprite (or a plain colour when it has none) stretched over its
// rectangle. A filled image shows only `fillAmount` of itself: health and
// energy bars.
#include <memory>

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};

class Image : public Graphic {
  ENGINE_CLASS(Image, Graphic)

 public:
  std::shared_ptr<const Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from
  /// the bottom, 1 from the top; radial: 0 from the bottom, then clockwise by quarters.
  int fillOrigin = 0;
  /// 0 to 1, the shown part of a filled image (values outside are clamped when drawn).
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
};

}  // namespace engine
