/*
 * Casts a ray from the screen onto the plane of an element and carries the hit into the element's
 * own space; the reverse path transforms a local point to world space and projects it. The
 * containment test builds on the local conversion, and that on the world one, so a missed plane
 * makes all three return false. Each path syncs the layout before it reads the transform.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const UiCamera* camera, Vec3& worldPoint) {
  // Screen-space canvases live in the plane of the screen: look along +z
  // from well in front of anything placed on it.
  Vec3 origin(screenPoint, -1e4f), direction(0, 0, 1);
  if (camera) camera->ScreenPointToRay(screenPoint, origin, direction);
  // Later steps rely on this sync too: the local conversion uses the same transform afterwards
  // without syncing again.
  rect.Sync();
  const Transform& t = rect.transform();
  Vec3 normal = t.rotation() * math::kForward;
  float facing = glm::dot(direction, normal);
  // Near zero the ray runs along the plane and the division below would blow up. Only the
  // magnitude is tested, so an element seen from its back is still hit.
  if (std::abs(facing) < 1e-6f) return false;
  // Without a camera, an unrotated element at z 0 gives distance 10000 and the world point (x, y,
  // 0).
  float distance = glm::dot(t.position() - origin, normal) / facing;
  if (distance < 0) return false;  // behind the camera
  worldPoint = origin + direction * distance;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              const UiCamera* camera, Vec2& localPoint) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  localPoint = Vec2(rect.transform().InverseTransformPoint(world));
  return true;
}

Vec2 RectTransformUtility::WorldToScreenPoint(const UiCamera* camera, Vec3 worldPoint) {
  return camera ? camera->WorldToScreenPoint(worldPoint) : Vec2(worldPoint);
}

Vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, Vec2 localPoint,
                                                   const UiCamera* camera) {
  rect.Sync();
  return WorldToScreenPoint(camera, rect.transform().TransformPoint(Vec3(localPoint, 0)));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint,
                                                        const UiCamera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine
