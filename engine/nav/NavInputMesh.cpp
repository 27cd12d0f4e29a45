/*
 * Collects the triangles and volumes that tiles are baked from. A box is moved to world space and
 * adds 12 triangles; if it is an obstacle or stands upright, it also adds a volume, made of its
 * convex outline seen from above and a height range. Indices and areas grow together, three
 * indices and one area per triangle, which Validate checks along with the value ranges.
 */
#include "engine/nav/NavInputMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Positive when o, a, b turn counter-clockwise: (0,0), (1,0), (1,1) gives 1. Zero means they lie
// on one line.
float Cross2(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull of points in the plane (monotone chain), counter-clockwise.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
  // Sorted by x, then y, the points form a lower chain going right and an upper one coming back.
  // The small tolerance drops repeated and in-line points, so the 8 corners of an upright box,
  // which project in pairs, leave 4.
  std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return points;
  std::vector<Vec2> hull(points.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 1e-6f) --k;
    hull[k++] = points[i];
  }
  // `lower` keeps this pass from popping points of the finished lower chain.
  for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i - 1]) <= 1e-6f) --k;
    hull[k++] = points[i - 1];
  }
  // The last point repeats the first. Points that all lie on one line leave 2, too few for AddBox
  // to make a volume.
  hull.resize(k - 1);
  return hull;
}

// The corners of each face as a loop: corner index bits are x, y, z.
constexpr std::array<std::array<int, 4>, 6> kFaces = {{
    {0, 4, 6, 2}, {1, 3, 7, 5},  // -x, +x
    {0, 1, 5, 4}, {2, 6, 7, 3},  // -y, +y
    {0, 2, 3, 1}, {4, 5, 7, 6},  // -z, +z
}};

}  // namespace

void NavInputMesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, int area) {
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
  areas.push_back(area);
}

void NavInputMesh::AddBox(const Mat4& toWorld, Vec3 center, Vec3 size, int area, bool walkable) {
  if (area == static_cast<int>(NavArea::NotWalkable)) walkable = false;
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Corner 5 is binary 101, so it lies at +x, -y, +z.
    Vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    corners[static_cast<size_t>(i)] = Vec3(toWorld * Vec4(center + sign * size, 1));
  }
  Vec3 middle(toWorld * Vec4(center, 1));
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), corners.begin(), corners.end());
  int triangleArea = walkable ? area : static_cast<int>(NavArea::NotWalkable);
  for (const auto& face : kFaces) {
    Vec3 faceMiddle(0);
    for (int c : face) faceMiddle += corners[static_cast<size_t>(c)] * 0.25f;
    for (int t = 0; t < 2; ++t) {
      // Splits the loop into a fan: 0, 4, 6, 2 gives the triangles 0, 4, 6 and 0, 6, 2.
      int a = face[0], b = face[static_cast<size_t>(1 + t)], c = face[static_cast<size_t>(2 + t)];
      // Outward winding whatever the transform (a mirroring scale flips it).
      Vec3 normal = glm::cross(corners[static_cast<size_t>(b)] - corners[static_cast<size_t>(a)],
                               corners[static_cast<size_t>(c)] - corners[static_cast<size_t>(a)]);
      if (glm::dot(normal, faceMiddle - middle) < 0) std::swap(b, c);
      indices.insert(indices.end(), {base + a, base + b, base + c});
      areas.push_back(triangleArea);
    }
  }
  // Upright boxes also carry a volume: solid inside, painted on top. A tilted
  // walkable box (a ramp) relies on its triangles alone.
  Vec3 up = glm::normalize(Vec3(toWorld[1]));
  // The limit allows a tilt of about 2.6 degrees, and abs lets an upside-down box pass. Obstacles
  // go on at any tilt; their volume fills the whole outline from the lowest corner to the highest.
  if (walkable && std::abs(up.y) < 0.999f) return;
  NavVolume volume;
  std::vector<Vec2> projected;
  volume.minY = volume.maxY = corners[0].y;
  for (Vec3 c : corners) {
    projected.emplace_back(c.x, c.z);
    volume.minY = std::min(volume.minY, c.y);
    volume.maxY = std::max(volume.maxY, c.y);
  }
  volume.footprint = ConvexHull(std::move(projected));
  if (volume.footprint.size() < 3) return;
  volume.area = area;
  volume.blocks = !walkable;
  volumes.push_back(std::move(volume));
}

void NavInputMesh::Append(const NavInputMesh& other) {
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  // The indices of `other` count from its own first vertex: with 8 vertices already here, its
  // index 3 becomes 11.
  for (int i : other.indices) indices.push_back(base + i);
  areas.insert(areas.end(), other.areas.begin(), other.areas.end());
  volumes.insert(volumes.end(), other.volumes.begin(), other.volumes.end());
}

bool NavInputMesh::Validate(std::string& error) const {
  // The comma expression sets the error, then returns false. The first problem ends the check, and
  // `error` is left alone when there is none.
  if (indices.size() % 3 != 0) return error = "the index count is not a multiple of 3", false;
  if (areas.size() != indices.size() / 3) return error = "there must be one area per triangle", false;
  for (int i : indices)
    if (i < 0 || i >= static_cast<int>(vertices.size())) return error = "index " + std::to_string(i) + " is out of range", false;
  auto badArea = [](int a) { return a < 0 || a >= kNavAreaCount; };
  for (int a : areas)
    if (badArea(a)) return error = "area " + std::to_string(a) + " is outside 0.." + std::to_string(kNavAreaCount - 1), false;
  for (const NavVolume& v : volumes) {
    if (badArea(v.area)) return error = "volume area " + std::to_string(v.area) + " is out of range", false;
    if (v.footprint.size() < 3) return error = "a volume footprint needs at least 3 points", false;
  }
  return true;
}

}  // namespace engine
