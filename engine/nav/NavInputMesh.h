#pragma once
// What the navigation mesh is baked from: triangles in world space with an area
// each, plus optional volumes that paint or block the surface inside a
// footprint. Scenes turn their NavGeometry components into these; tools and
// tests may fill one by hand.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavArea.h"

namespace engine {

/// A prism over a convex footprint (world x, z). A blocking volume removes the
/// walkable surface whose floor lies between minY and maxY; a painting volume
/// treats everything below maxY - climb as solid and gives the surface near
/// maxY its area. Higher surfaces paint over lower ones.
struct NavVolume {
  std::vector<Vec2> footprint;  // x, z
  float minY = 0;
  float maxY = 0;
  int area = 0;
  bool blocks = false;
};

struct NavInputMesh {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
  std::vector<int> areas;    // one per triangle: an area number; NotWalkable blocks
  std::vector<NavVolume> volumes;

  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area);
  /// A box of `size` around local `center`, placed by `toWorld` (rotation and
  /// scale included). Walkable: its top is walkable ground of `area`, the box
  /// below it solid. Otherwise (or for NotWalkable) it is an obstacle.
  void AddBox(const Mat4& toWorld, Vec3 center, Vec3 size, int area, bool walkable);
  /// Appends another mesh.
  void Append(const NavInputMesh& other);
  /// False with a message for indices out of range or areas outside 0..15.
  bool Validate(std::string& error) const;
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace engine
