#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr std::array<std::string_view, kPrimitiveCount> kNames = {"box",      "sphere", "capsule",
                                                                   "cylinder", "cone",   "plane"};

// Adds triangles turned to face along their vertices' normals and leaves out
// the degenerate ones at the poles of round shapes, so each builder below
// only has to list points.
class Builder {
 public:
  explicit Builder(MeshData& mesh) : mesh_(mesh) {}

  std::uint32_t Vertex(Vec3 position, Vec3 normal, Vec2 uv) {
    mesh_.vertices.push_back({position, glm::normalize(normal), uv});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
  }

  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const MeshVertex& va = mesh_.vertices[a];
    const MeshVertex& vb = mesh_.vertices[b];
    const MeshVertex& vc = mesh_.vertices[c];
    Vec3 cross = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(cross, cross) < 1e-14f) return;
    if (glm::dot(cross, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

 private:
  MeshData& mesh_;
};

// A point of a profile turned about the y axis: distance from the axis,
// height, the normal within the profile plane (outwards, up) and texture v.
struct ProfilePoint {
  float radius;
  float y;
  Vec2 normal;
  float v;
};

void Revolve(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  Builder build(mesh);
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  const auto ring = static_cast<std::uint32_t>(segments + 1);  // seam vertex repeated for u = 1
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float angle = u * 2.0f * math::kPi;
      Vec3 around(std::cos(angle), 0.0f, std::sin(angle));
      build.Vertex(around * p.radius + Vec3(0, p.y, 0),
                   around * p.normal.x + Vec3(0, p.normal.y, 0), {u, p.v});
    }
  }
  for (std::uint32_t row = 0; row + 1 < profile.size(); ++row) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t a = first + row * ring + s;
      build.Quad(a, a + 1, a + ring + 1, a + ring);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(MeshData& mesh, float radius, float y, float facing, int segments) {
  Vec2 normal(0.0f, facing);
  Revolve(mesh, {{radius, y, normal, 0.0f}, {0.0f, y, normal, 1.0f}}, segments);
}

// Quarter circles of radius 0.5 about two centres; with centres apart this is
// a capsule, with both at 0 a sphere.
std::vector<ProfilePoint> RoundProfile(float topCentre, float bottomCentre, int rings) {
  std::vector<ProfilePoint> profile;
  const float height = topCentre - bottomCentre + 1.0f;
  auto add = [&](float theta, float centre) {
    Vec2 normal(std::sin(theta), std::cos(theta));
    float y = centre + 0.5f * normal.y;
    profile.push_back({0.5f * normal.x, y, normal, (y - bottomCentre + 0.5f) / height});
  };
  const int half = std::max(2, rings / 2);
  for (int i = 0; i <= half; ++i) add(0.5f * math::kPi * i / half, topCentre);
  for (int i = 0; i <= half; ++i) add(0.5f * math::kPi * (1.0f + float(i) / half), bottomCentre);
  if (topCentre == bottomCentre) profile.erase(profile.begin() + half);  // the equator twice
  return profile;
}

MeshData Box() {
  MeshData mesh;
  Builder build(mesh);
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Vec3& axis : axes) {
    for (float side : {1.0f, -1.0f}) {
      // Each face shows its texture upright and unmirrored to someone looking
      // at it from outside: side faces with v up, top and bottom with v along z.
      const Vec3 normal = axis * side;
      const Vec3 v = std::fabs(normal.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
      const Vec3 u = glm::cross(v, -normal);  // the viewer's right, left-handed
      const Vec3 centre = normal * 0.5f;
      build.Quad(build.Vertex(centre - 0.5f * u - 0.5f * v, normal, {0, 0}),
                 build.Vertex(centre + 0.5f * u - 0.5f * v, normal, {1, 0}),
                 build.Vertex(centre + 0.5f * u + 0.5f * v, normal, {1, 1}),
                 build.Vertex(centre - 0.5f * u + 0.5f * v, normal, {0, 1}));
    }
  }
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  Builder build(mesh);
  const Vec3 up(0, 1, 0);
  build.Quad(build.Vertex({-5, 0, -5}, up, {0, 0}), build.Vertex({5, 0, -5}, up, {1, 0}),
             build.Vertex({5, 0, 5}, up, {1, 1}), build.Vertex({-5, 0, 5}, up, {0, 1}));
  return mesh;
}

MeshData Cylinder(int segments) {
  MeshData mesh;
  Revolve(mesh, {{0.5f, 1.0f, {1, 0}, 1.0f}, {0.5f, -1.0f, {1, 0}, 0.0f}}, segments);
  Cap(mesh, 0.5f, 1.0f, 1.0f, segments);
  Cap(mesh, 0.5f, -1.0f, -1.0f, segments);
  return mesh;
}

MeshData Cone(int segments) {
  MeshData mesh;
  Vec2 slope = glm::normalize(Vec2(1.0f, 0.5f));  // rise 1 over run 0.5
  Revolve(mesh, {{0.0f, 0.5f, slope, 1.0f}, {0.5f, -0.5f, slope, 0.0f}}, segments);
  Cap(mesh, 0.5f, -0.5f, -1.0f, segments);
  return mesh;
}

}  // namespace

void MeshData::Append(const MeshData& other, const Mat4& transform) {
  const auto offset = static_cast<std::uint32_t>(vertices.size());
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (const MeshVertex& v : other.vertices) {
    vertices.push_back({Vec3(transform * Vec4(v.position, 1.0f)),
                        glm::normalize(normals * v.normal), v.uv});
  }
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    std::uint32_t a = other.indices[i] + offset, b = other.indices[i + 1] + offset,
                  c = other.indices[i + 2] + offset;
    if (mirrored) std::swap(b, c);  // a mirror turns the winding inside out
    indices.insert(indices.end(), {a, b, c});
  }
}

MeshData Primitives::Make(Primitive primitive, int segments) {
  segments = std::max(3, segments);
  switch (primitive) {
    case Primitive::Box: return Box();
    case Primitive::Sphere: {
      MeshData mesh;
      Revolve(mesh, RoundProfile(0.0f, 0.0f, segments / 2), segments);
      return mesh;
    }
    case Primitive::Capsule: {
      MeshData mesh;
      Revolve(mesh, RoundProfile(0.5f, -0.5f, segments / 2), segments);
      return mesh;
    }
    case Primitive::Cylinder: return Cylinder(segments);
    case Primitive::Cone: return Cone(segments);
    case Primitive::Plane: return Plane();
  }
  return {};
}

std::optional<Primitive> Primitives::FromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (int i = 0; i < kPrimitiveCount; ++i) {
    if (kNames[static_cast<size_t>(i)] == lower) return static_cast<Primitive>(i);
  }
  return std::nullopt;
}

std::string_view Primitives::Name(Primitive primitive) {
  return kNames[static_cast<size_t>(primitive)];
}

}  // namespace engine
