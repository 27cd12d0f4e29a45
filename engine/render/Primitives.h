#pragma once
// The basic solids every object of the town is drawn with, as triangle meshes
// with normals and texture coordinates, in the sizes content expects: a unit
// box and a sphere of diameter 1 centred on the origin; a capsule and a
// cylinder of radius 0.5 and height 2 along y; a cone of radius 0.5 and height
// 1 (base at y = -0.5, tip at +0.5); a 10 x 10 plane in x-z facing up.
// Triangles wind counter-clockwise about their outward normal (right-hand
// rule on the coordinates); the renderer accounts for the left-handed view.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};  ///< origin at the texture's bottom-left
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle

  /// Adds another mesh moved by `transform` (normals follow), so a shape
  /// built from several solids draws as one mesh.
  void Append(const MeshData& other, const Mat4& transform);
};

enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane };
inline constexpr int kPrimitiveCount = 6;

class Primitives {
 public:
  /// The solid's mesh; `segments` is the number of steps around round ones.
  static MeshData Make(Primitive primitive, int segments = 24);
  /// "box", "sphere", "capsule", "cylinder", "cone" or "plane" (any case).
  static std::optional<Primitive> FromName(std::string_view name);
  static std::string_view Name(Primitive primitive);
};

}  // namespace engine
