#pragma once
// A line or block of text laid out in its rectangle.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
  ENGINE_CLASS(Text, Graphic)

 public:
  std::string text;  ///< UTF-8; "\n" breaks lines
  int fontSize = 14;  ///< in canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  std::string font;  ///< empty: the game's font
};

}  // namespace engine
