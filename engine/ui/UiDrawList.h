#pragma once
// What the UI of a world draws this frame, flattened in drawing order (see
// UiTraversal.h) for the renderer: one item per visible graphic, with its
// corners, its colour faded by the canvas groups above it and the clip
// rectangle of the masks above it. The renderer reads the rest (the text
// and its size, the sprite, the texture, the radial fill) from the graphic.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class World;

enum class UiDrawKind { Image, RawImage, Text };

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  const Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;  ///< the root canvas
  bool worldSpace = false;         ///< the canvas stands in the town, not on the screen
  /// Bottom-left, top-left, top-right, bottom-right in world space (screen
  /// pixels for screen-space canvases). Horizontal and vertical fills are cut already.
  std::array<Vec3, 4> corners{};
  /// The part of the picture shown: x, y, width, height in 0..1.
  Vec4 uv{0, 0, 1, 1};
  Color color;
  bool clipped = false;
  Rect clip;  ///< in the canvas plane (screen pixels for screen-space canvases)
};

class UiDrawList {
 public:
  /// Fits the screen canvases to the screen and collects what to draw.
  void Build(const World& world);
  const std::vector<UiDrawItem>& items() const { return items_; }

 private:
  std::vector<UiDrawItem> items_;
};

}  // namespace engine
