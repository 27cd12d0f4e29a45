/*
 * Tests a screen point against the graphics of each root canvas in drawing order, then reverses
 * the hits so that the topmost comes first.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

std::vector<UiRaycastHit> UiRaycaster::RaycastAll(const World& world, Vec2 screenPoint) {
  std::vector<UiRaycastHit> hits;
  for (Canvas* root : UiRootCanvases(world)) {
    const UiCamera* camera = nullptr;
    if (root->renderMode == CanvasRenderMode::WorldSpace) {
      camera = root->worldCamera();
      if (!camera) continue;  // nobody sees it to touch it
    } else {
      // Fitted here too, so a raycast outside the event system's frame step uses the current
      // screen size.
      root->FitToScreen();
    }
    ForEachUiGraphic(*root, [&](const UiElementVisit& v) {
      if (!v.graphic.raycastTarget || !v.group.blocksRaycasts) return;
      const RectTransform& rect = v.graphic.rectTransform();
      Vec3 point;
      if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, point)) return;
      // Tested in the element's local space, so its rotation and scale are accounted for.
      if (!rect.rect().Contains(Vec2(rect.transform().InverseTransformPoint(point)))) return;
      // The clip rectangle lies in the root canvas's plane, so the point is converted to that
      // plane first.
      if (v.clipped && !v.clip.Contains(CanvasPlanePoint(*root, point))) return;
      hits.push_back({&v.graphic, point});
    });
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UiRaycaster::Raycast(const World& world, Vec2 screenPoint) {
  std::vector<UiRaycastHit> hits = RaycastAll(world, screenPoint);
  return hits.empty() ? nullptr : hits.front().graphic;
}

}  // namespace engine
