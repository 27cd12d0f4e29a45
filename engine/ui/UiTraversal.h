#pragma once
// Walks the UI in drawing order, which is also the order pointers see it in
// reverse: world-space canvases first, then screen-space canvases by sorting
// order (ties by creation); within a canvas parents before children and
// siblings in order, later ones on top.
#include <functional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class World;

struct UiElementVisit {
  Graphic& graphic;
  Canvas& canvas;  ///< the root canvas
  CanvasGroupState group;
  bool clipped = false;
  Rect clip;  ///< in the canvas plane (see CanvasPlanePoint)
};

/// The switched-on root canvases of a world, in drawing order.
std::vector<Canvas*> UiRootCanvases(const World& world);
/// Visits the enabled graphics under a root canvas in drawing order.
void ForEachUiGraphic(Canvas& root, const std::function<void(const UiElementVisit&)>& visit);
/// A world point in the plane of a root canvas: screen pixels for a
/// screen-space canvas, the canvas's own units for a world-space one.
Vec2 CanvasPlanePoint(const Canvas& root, Vec3 worldPoint);

}  // namespace engine
