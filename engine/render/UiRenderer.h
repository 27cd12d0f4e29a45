#pragma once
// Draws a world's UI over the scene: images (plain colour or a sprite from
// content, simple, sliced, filled or keeping their proportions), raw images
// (pictures made at run time) and text, in the order of the UI draw list,
// each cut to the masks above it. World-space canvases are drawn where the
// camera sees them.
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class Image;
class RawImage;
class Text;
class TextRenderer;
class TextureCache;
class UiDrawList;
struct UiDrawItem;

class UiRenderer {
 public:
  UiRenderer(SpriteBatch& batch, TextRenderer& text, TextureCache& textures)
      : batch_(batch), text_(text), textures_(textures) {}

  /// Draws the list onto the bound framebuffer of this size; world-space
  /// canvases need the camera's view-projection (null skips them).
  void Draw(const UiDrawList& list, int width, int height, const Mat4* viewProjection);

 private:
  struct Placed {
    Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left, in pixels
    ScreenRect bounds;
  };
  std::optional<Placed> Place(const UiDrawItem& item) const;
  void DrawImage(const UiDrawItem& item, const Image& image, const Placed& at);
  void DrawRawImage(const UiDrawItem& item, const RawImage& raw, const Placed& at);
  void DrawText(const UiDrawItem& item, const Text& text, const Placed& at);
  void SetClip(const UiDrawItem& item);

  SpriteBatch& batch_;
  TextRenderer& text_;
  TextureCache& textures_;
  int width_ = 0;
  int height_ = 0;
  const Mat4* viewProjection_ = nullptr;
  std::optional<ScreenRect> clip_;
};

}  // namespace engine
