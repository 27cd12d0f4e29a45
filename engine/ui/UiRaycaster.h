#pragma once
// Which UI elements lie under a screen point. An element catches pointers
// when it is a switched-on graphic with raycastTarget set, no canvas group
// above it lets pointers through, it is not clipped away there by a mask,
// and its canvas is on the screen or seen by its world camera.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Graphic;
class World;

struct UiRaycastHit {
  Graphic* graphic = nullptr;
  Vec3 worldPoint{0};
};

class UiRaycaster {
 public:
  /// Every element under the point, topmost first.
  static std::vector<UiRaycastHit> RaycastAll(const World& world, Vec2 screenPoint);
  /// The topmost element under the point, or null.
  static Graphic* Raycast(const World& world, Vec2 screenPoint);
};

}  // namespace engine
