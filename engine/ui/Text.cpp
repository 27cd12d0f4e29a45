/*
 * Registers the text fields by name; it does no layout or drawing.
 */
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER(Text) {
  type.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font);
}

}  // namespace engine
