/*
 * Walks each root canvas and turns the graphics it visits into draw items. An item starts as a
 * whole image; the graphic's dynamic type then picks another kind or cuts the fill. Items point to
 * graphics and canvases without owning them, so they are usable only while those objects live.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTraversal.h"

namespace engine {
namespace {

Vec3 Between(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Cuts a bar filled horizontally or vertically down to its shown part.
// Corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
void CutFill(const Image& image, UiDrawItem& item) {
  float t = math::Clamp01(image.fillAmount);
  auto& c = item.corners;
  // Origin 1 means the right or top edge; any other number fills from the left or bottom.
  bool fromEnd = image.fillOrigin == 1;
  if (image.fillMethod == FillMethod::Horizontal) {
    if (fromEnd) {
      // Only the two corners at the cut move, each measured from one that stays. A fill of 0.25
      // from the right keeps the right quarter, with uv x 0.75 and width 0.25, so the picture is
      // cropped, not squeezed.
      c[0] = Between(c[3], c[0], t);
      c[1] = Between(c[2], c[1], t);
      item.uv.x = 1 - t;
    } else {
      c[3] = Between(c[0], c[3], t);
      c[2] = Between(c[1], c[2], t);
    }
    item.uv.z = t;
  } else if (image.fillMethod == FillMethod::Vertical) {
    if (fromEnd) {
      c[0] = Between(c[1], c[0], t);
      c[3] = Between(c[2], c[3], t);
      item.uv.y = 1 - t;
    } else {
      c[1] = Between(c[0], c[1], t);
      c[2] = Between(c[3], c[2], t);
    }
    item.uv.w = t;
  }
}

}  // namespace

void UiDrawList::Build(const World& world) {
  items_.clear();
  for (Canvas* root : UiRootCanvases(world)) {
    // Comes before the walk, because the corners below are read from the fitted layout.
    root->FitToScreen();
    ForEachUiGraphic(*root, [&](const UiElementVisit& v) {
      UiDrawItem item;
      item.graphic = &v.graphic;
      item.canvas = &v.canvas;
      item.worldSpace = v.canvas.renderMode == CanvasRenderMode::WorldSpace;
      item.corners = v.graphic.rectTransform().GetWorldCorners();
      item.color = v.graphic.color;
      // Fades only this item's copy of the colour; the graphic keeps its own.
      item.color.a *= v.group.alpha;
      item.clipped = v.clipped;
      item.clip = v.clip;
      if (auto* image = dynamic_cast<const Image*>(&v.graphic)) {
        if (image->type == ImageType::Filled) {
          // Leaves only the callback for this graphic: an empty fill adds no item and the walk
          // goes on.
          if (image->fillAmount <= 0) return;
          CutFill(*image, item);
        }
      } else if (auto* raw = dynamic_cast<const RawImage*>(&v.graphic)) {
        item.kind = UiDrawKind::RawImage;
        item.uv = raw->uvRect;
      } else if (dynamic_cast<const Text*>(&v.graphic)) {
        item.kind = UiDrawKind::Text;
      }
      items_.push_back(item);
    });
  }
}

}  // namespace engine
