/*
 * Breaks wire boxes and spheres into single segments through AddLine, so the renderer has just one
 * kind of debug line to draw, and empties the lists between frames.
 */
#include "engine/render/DrawList.h"

#include <cmath>

namespace engine {

void DrawList::AddWireBox(Vec3 centre, Vec3 halfExtents, Quat rotation, Color color) {
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the side along x, y and z: corner 5 (binary 101) is (+, -, +).
    Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    corners[i] = centre + rotation * (sign * halfExtents);
  }
  // Corners differing in one bit share an edge.
  for (int i = 0; i < 8; ++i) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      // Drawing from the end whose bit is clear adds each edge once, not twice.
      if (!(i & bit)) AddLine(corners[i], corners[i | bit], color);
    }
  }
}

void DrawList::AddWireSphere(Vec3 centre, float radius, Color color, int segments) {
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 previous{0.0f};
    // The step s == segments returns to the starting angle and closes the circle.
    for (int s = 0; s <= segments; ++s) {
      float angle = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 p(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
      Vec3 point = centre + (axis == 0 ? p : axis == 1 ? Vec3(p.x, 0, p.y) : Vec3(0, p.x, p.y));
      if (s > 0) AddLine(previous, point, color);
      previous = point;
    }
  }
}

void DrawList::Clear() {
  items_.clear();
  billboards_.clear();
  lines_.clear();
}

}  // namespace engine
