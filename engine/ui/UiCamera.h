#pragma once
// What the UI needs of the camera that looks at a world-space canvas: the
// ray through a screen point and the screen point of a world point (pixels
// from the bottom-left). The renderer's cameras provide it; screen-space
// canvases need none.
#include "engine/core/Math.h"

namespace engine {

class UiCamera {
 public:
  virtual ~UiCamera() = default;
  virtual void ScreenPointToRay(Vec2 screenPoint, Vec3& origin, Vec3& direction) const = 0;
  virtual Vec2 WorldToScreenPoint(Vec3 worldPoint) const = 0;
};

}  // namespace engine
