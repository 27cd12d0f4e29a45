#pragma once
// Conversions between screen points (pixels from the bottom-left) and the
// space of a UI element. `camera` is the camera that sees the element's
// world-space canvas; null for screen-space canvases, whose world space is
// the screen itself.
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class UiCamera;

class RectTransformUtility {
 public:
  /// The point of the element's plane under a screen point, in the element's
  /// own space (its pivot at the origin). False when the plane is edge-on or behind the camera.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                 const UiCamera* camera, Vec2& localPoint);
  /// The same point in world space.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                 const UiCamera* camera, Vec3& worldPoint);
  /// The screen point of a point in the element's own space.
  static Vec2 LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint, const UiCamera* camera);
  static Vec2 WorldToScreenPoint(const UiCamera* camera, Vec3 worldPoint);
  /// Whether a screen point lies on the element's rectangle.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const UiCamera* camera);
};

}  // namespace engine
