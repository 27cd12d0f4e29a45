/*
 * Registers the texture and the shown part of it for reflection.
 */
#include "engine/ui/RawImage.h"

namespace engine {

ENGINE_REGISTER(RawImage) { type.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect); }

}  // namespace engine
