/*
 * Registers the image's fields for reflection; there is no behaviour here, as drawing reads the
 * public fields.
 */
#include "engine/ui/Image.h"

namespace engine {

ENGINE_REGISTER(Image) {
  type.Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine
