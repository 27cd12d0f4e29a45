/*
 * Draws a UI list in one pass through a shared sprite batch. For each item, Place converts the
 * corners to pixels or rejects it, SetClip passes on a changed clip, and the item's kind selects
 * the function that queues its shapes or text. Draw stores the frame size and camera matrix before
 * the loop because Place reads them. Items are queued in list order, so later ones cover earlier
 * ones.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>

#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// The corners go round the quad, so the tests take the bottom, right, top and left sides in turn.
// The slack absorbs small rounding differences in the positions.
bool AxisAligned(const Vec2 c[4]) {
  constexpr float kSlack = 0.01f;
  return std::abs(c[0].y - c[1].y) < kSlack && std::abs(c[1].x - c[2].x) < kSlack &&
         std::abs(c[2].y - c[3].y) < kSlack && std::abs(c[3].x - c[0].x) < kSlack;
}

// The shown part `shown` (x, y, width, height in 0..1) of the picture part `uv`.
UvRect Within(const UvRect& uv, Vec4 shown) {
  // With u from 0.5 to 1, showing the left half (0, 0, 0.5, 1) gives 0.5 to 0.75.
  const float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
  return {uv.u0 + du * shown.x, uv.v0 + dv * shown.y, uv.u0 + du * (shown.x + shown.z),
          uv.v0 + dv * (shown.y + shown.w)};
}

void ApplyAnchor(TextAnchor anchor, TextStyle& style) {
  // Reads the anchor as a cell of a 3 by 3 grid, row by row from the top: 5 is column 2 of row 1,
  // so right and middle. The enum's order must keep to this.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  style.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  style.vertical = row == 0   ? TextVerticalAlign::Top
                   : row == 1 ? TextVerticalAlign::Middle
                              : TextVerticalAlign::Bottom;
}

}  // namespace

void UiRenderer::Draw(const UiDrawList& list, int width, int height, const Mat4* viewProjection) {
  width_ = width;
  height_ = height;
  viewProjection_ = viewProjection;
  clip_.reset();
  batch_.Begin(width, height);
  for (const UiDrawItem& item : list.items()) {
    const std::optional<Placed> at = Place(item);
    // Rejected and fully transparent items stop here, before they can change the clip or load a
    // texture.
    if (!at || item.color.a <= 0) continue;
    SetClip(item);
    // The casts give null for a missing graphic or one of another class, and such an item draws
    // nothing. Kinds other than text and raw images are tried as an Image.
    if (item.kind == UiDrawKind::Text) {
      if (auto* text = dynamic_cast<const Text*>(item.graphic)) DrawText(item, *text, *at);
    } else if (item.kind == UiDrawKind::RawImage) {
      if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) DrawRawImage(item, *raw, *at);
    } else if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
      DrawImage(item, *image, *at);
    }
  }
  batch_.End();
  // Pruning waits until End has sent the queue, as queued quads may still name a texture it frees.
  textures_.Prune();
}

std::optional<UiRenderer::Placed> UiRenderer::Place(const UiDrawItem& item) const {
  // Draw-list corners run bottom-left, top-left, top-right, bottom-right.
  static constexpr int kOrder[4] = {0, 3, 2, 1};
  Placed at{};
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = item.corners[static_cast<size_t>(kOrder[i])];
    if (!item.worldSpace) {
      at.corners[i] = Vec2(p);
      continue;
    }
    // World-space corners cannot be placed without a camera. Below, a single corner at or behind
    // it drops the whole item, because dividing by a w near or below zero gives no usable
    // position.
    if (!viewProjection_) return std::nullopt;
    const Vec4 clip = *viewProjection_ * Vec4(p, 1.0f);
    if (clip.w <= 1e-4f) return std::nullopt;  // behind the camera
    const Vec2 ndc = Vec2(clip) / clip.w;
    // Maps -1..1 to pixels: 0.5 on a screen 800 wide gives 600.
    at.corners[i] = {(ndc.x + 1) * 0.5f * width_, (ndc.y + 1) * 0.5f * height_};
  }
  Vec2 lo = at.corners[0], hi = at.corners[0];
  for (const Vec2& c : at.corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  at.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  // Tests the bounding box, so only items wholly off the screen are dropped.
  if (hi.x < 0 || hi.y < 0 || lo.x > width_ || lo.y > height_) return std::nullopt;
  return at;
}

void UiRenderer::SetClip(const UiDrawItem& item) {
  std::optional<ScreenRect> wanted;
  if (item.clipped && !item.worldSpace)
    wanted = ScreenRect{item.clip.x, item.clip.y, item.clip.width, item.clip.height};
  // Comparing has_value first makes it valid to read clip_ once `wanted` is known to be set. An
  // unchanged clip is not sent to the batch again.
  const bool same = wanted.has_value() == clip_.has_value() &&
                    (!wanted || (wanted->x == clip_->x && wanted->y == clip_->y &&
                                 wanted->width == clip_->width && wanted->height == clip_->height));
  if (same) return;
  clip_ = wanted;
  batch_.SetClip(wanted);
}

void UiRenderer::DrawImage(const UiDrawItem& item, const Image& image, const Placed& at) {
  TextureId texture = 0;
  UvRect uv;
  Vec2 pictureSize(0);
  const Sprite* sprite = image.sprite.get();
  if (sprite) {
    // Both calls must pass the same `false`: the size would otherwise come from a separate, tiled
    // copy of the file.
    texture = textures_.FromContent(sprite->texture, false);
    const Vec2 size = textures_.ContentSize(sprite->texture, false);
    // A sprite rectangle without width or height means the whole picture.
    pictureSize = sprite->rect.z > 0 && sprite->rect.w > 0 ? Vec2(sprite->rect.z, sprite->rect.w) : size;
    if (texture && sprite->rect.z > 0 && sprite->rect.w > 0 && size.x > 0 && size.y > 0) {
      // Pixels become shares of the picture: a 32 by 32 part at (64, 0) of a 256 by 128 picture
      // spans u 0.25 to 0.375 and v 0 to 0.25.
      uv = {sprite->rect.x / size.x, sprite->rect.y / size.y, (sprite->rect.x + sprite->rect.z) / size.x,
            (sprite->rect.y + sprite->rect.w) / size.y};
    }
  }
  // Fans, slices and aspect fitting work on the bounds, which match the element only when it is
  // upright. Tilted and world-space images end up at DrawQuad instead.
  const bool flat = !item.worldSpace && AxisAligned(at.corners);
  if (flat && image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
    for (const UiTriangle& t : UiGeometry::Radial(at.bounds, uv, image.fillAmount, image.fillOrigin,
                                                  image.fillClockwise)) {
      batch_.DrawTriangle(t.corners, t.uvs, item.color, texture);
    }
    return;
  }
  // The size tests guard the divisions by pictureSize below.
  if (flat && sprite && image.type == ImageType::Sliced && sprite->border != Vec4(0) &&
      pictureSize.x > 0 && pictureSize.y > 0) {
    // Borders keep their pixel size times the element's scale on the screen.
    const RectTransform& rt = image.rectTransform();
    // An element 50 units high that covers 100 pixels has scale 2, so a border of 8 becomes 16
    // pixels.
    const float scale = rt.rect().height > 0 ? at.bounds.height / rt.rect().height : 1.0f;
    const Vec2 span(uv.u1 - uv.u0, uv.v1 - uv.v0);
    // Measured in picture pixels, so the screen scale stays out: a border of 8 in a 32-pixel part
    // spanning 0.125 takes 0.03125.
    const Vec4 borderUv(sprite->border.x / pictureSize.x * span.x, sprite->border.y / pictureSize.y * span.y,
                        sprite->border.z / pictureSize.x * span.x, sprite->border.w / pictureSize.y * span.y);
    for (const UiPiece& piece : UiGeometry::Sliced(at.bounds, uv, sprite->border * scale, borderUv))
      batch_.Draw(piece.rect, item.color, texture, piece.uv);
    return;
  }
  // item.uv is a share of the sprite's part here, not of the whole texture.
  uv = Within(uv, item.uv);
  if (flat) {
    ScreenRect rect = at.bounds;
    // Without a sprite pictureSize is zero, so a plain colour fills the whole rectangle.
    if (image.preserveAspect && pictureSize.y > 0)
      rect = UiGeometry::FitAspect(rect, pictureSize.x / pictureSize.y);
    batch_.Draw(rect, item.color, texture, uv);
  } else {
    batch_.DrawQuad(at.corners, item.color, texture, uv);
  }
}

void UiRenderer::DrawRawImage(const UiDrawItem& item, const RawImage& raw, const Placed& at) {
  const TextureId texture = textures_.FromTexture(raw.texture);
  // Here item.uv addresses the picture directly, and its width and height become the far corner. A
  // missing picture gives texture 0, which draws plain colour.
  const UvRect uv{item.uv.x, item.uv.y, item.uv.x + item.uv.z, item.uv.y + item.uv.w};
  batch_.DrawQuad(at.corners, item.color, texture, uv);
}

void UiRenderer::DrawText(const UiDrawItem& item, const Text& text, const Placed& at) {
  if (text.text.empty()) return;
  // Canvas units to pixels, from how tall the element came out on the screen.
  const float units = text.rectTransform().rect().height;
  // Measures the left side by its length, so rotation does not change the result: 20 units over 40
  // pixels give 2, and a font size of 14 becomes 28.
  const float scale = units > 0 ? glm::length(at.corners[3] - at.corners[0]) / units : 1.0f;
  // Wrapping and line spacing keep their defaults, so long lines break at the width of the bounds.
  TextStyle style;
  style.size = static_cast<float>(text.fontSize) * scale;
  // Stops here because TextRenderer would raise a smaller size to one pixel.
  if (style.size < 1) return;
  style.color = item.color;
  ApplyAnchor(text.alignment, style);
  text_.Draw(batch_, text.text, at.bounds, style);
}

}  // namespace engine
