#pragma once
// Names of the 32 object layers. Layer 2 is "Ignore Raycast": default ray
// casts leave it out.
#include <string>
#include <initializer_list>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;

  /// The layer's name ("" for an unnamed layer).
  static const std::string& Name(int layer);
  /// The layer with this name, or -1.
  static int FromName(std::string_view name);
  static void SetName(int layer, std::string name);
  /// A mask with the bits of the named layers set (unknown names are ignored).
  static unsigned Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
