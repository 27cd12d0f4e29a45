/*
 * Checks the generated meshes of the basic solids: their size, unit normals, texture coordinates
 * and triangle winding, then their names and the merging of meshes. The parameterised test runs
 * the same geometric checks once per shape listed in the suite below. Winding is judged from
 * vertex positions alone, so a mesh with good normals but reversed triangles still fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Primitives.h"

namespace engine::test {
namespace {

struct ShapeCase {
  Primitive primitive;
  Vec3 halfExtents;  // of the bounding box
};

class PrimitiveShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle must face out (the renderer culls back faces) and every
// vertex must lie on the solid's documented size.
TEST_P(PrimitiveShapeTest, WellFormedOutwardFacingAndOfTheDocumentedSize) {
  const ShapeCase& c = GetParam();
  const MeshData mesh = Primitives::Make(c.primitive, 16);
  // The loop further down reads indices in threes, so their number must be a multiple of three
  // before it starts.
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.x, 1.0f);
    EXPECT_GE(v.uv.y, 0.0f);
    EXPECT_LE(v.uv.y, 1.0f);
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], -c.halfExtents[axis], 1e-4f) << Primitives::Name(c.primitive);
    EXPECT_NEAR(hi[axis], c.halfExtents[axis], 1e-4f) << Primitives::Name(c.primitive);
  }
  Vec3 centre = (lo + hi) * 0.5f;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    // Checked with ASSERT before the three positions are fetched, because a bad index would read
    // outside the vertex array.
    for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
    const Vec3 a = mesh.vertices[mesh.indices[i]].position;
    const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec3 cc = mesh.vertices[mesh.indices[i + 2]].position;
    // The cross product points to the side from which the corners run counter-clockwise. Its
    // length is twice the triangle's area, so zero means a collapsed triangle.
    const Vec3 facing = glm::cross(b - a, cc - a);
    ASSERT_GT(glm::length(facing), 0.0f) << "degenerate triangle " << i / 3;
    // The plane is left out because its centre lies in its own surface: the dot product would be
    // zero for either winding. It has to face +y instead.
    if (c.primitive != Primitive::Plane) {
      // Convex solids: a face's normal points away from the centre.
      EXPECT_GT(glm::dot(facing, (a + b + cc) / 3.0f - centre), 0.0f)
          << Primitives::Name(c.primitive) << " triangle " << i / 3 << " faces inwards";
    } else {
      EXPECT_GT(facing.y, 0.0f);
    }
  }
}

// Capsule and Cylinder are two units tall, unlike the other solids, and the plane is 10 by 10 with
// no thickness. The last argument names each test after its shape, and gtest needs those names to
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveShapeTest,
    ::testing::Values(ShapeCase{Primitive::Box, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Primitive::Sphere, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Primitive::Capsule, {0.5f, 1.0f, 0.5f}},
                      ShapeCase{Primitive::Cylinder, {0.5f, 1.0f, 0.5f}},
                      ShapeCase{Primitive::Cone, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Primitive::Plane, {5.0f, 0.0f, 5.0f}}),
    [](const auto& param) { return std::string(Primitives::Name(param.param.primitive)); });

TEST(PrimitivesTest, RoundSurfacesHaveSmoothNormalsPointingAwayFromTheAxis) {
  const MeshData sphere = Primitives::Make(Primitive::Sphere, 16);
  for (const MeshVertex& v : sphere.vertices) {
    EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-4f);
    // The sphere is centred on the origin, so the direction to a vertex is its ideal normal. 0.999
    // allows a deviation of about 2.5 degrees.
    EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.999f);
  }
}

TEST(PrimitivesTest, NamesRoundTripIgnoringCase) {
  // Relies on the enum values running from 0 without gaps; a new shape is covered once
  // kPrimitiveCount includes it.
  for (int i = 0; i < kPrimitiveCount; ++i) {
    const auto p = static_cast<Primitive>(i);
    EXPECT_EQ(Primitives::FromName(Primitives::Name(p)), p);
  }
  EXPECT_EQ(Primitives::FromName("Cylinder"), Primitive::Cylinder);
  EXPECT_EQ(Primitives::FromName("torus"), std::nullopt);
}

TEST(PrimitivesTest, AppendMovesVerticesAndKeepsFacesOutwardUnderAMirror) {
  const MeshData box = Primitives::Make(Primitive::Box);
  MeshData combined;
  combined.Append(box, glm::translate(Mat4(1.0f), Vec3(10, 0, 0)));
  // A negative scale on one axis reverses the winding of every triangle, so Append has to turn the
  // corner order back or these faces would be culled.
  combined.Append(box, glm::scale(Mat4(1.0f), Vec3(-2, 1, 1)));  // mirrored in x
  ASSERT_EQ(combined.vertices.size(), 2 * box.vertices.size());
  ASSERT_EQ(combined.indices.size(), 2 * box.indices.size());
  EXPECT_EQ(combined.vertices[0].position, box.vertices[0].position + Vec3(10, 0, 0));
  // Starts behind the first box's indices, so only the mirrored copy is checked. That copy is
  // centred on the origin, which makes the average of three corners point outwards, and both the
  // winding and the stored normal must agree with it.
  for (size_t i = box.indices.size(); i < combined.indices.size(); i += 3) {
    const Vec3 a = combined.vertices[combined.indices[i]].position;
    const Vec3 b = combined.vertices[combined.indices[i + 1]].position;
    const Vec3 c = combined.vertices[combined.indices[i + 2]].position;
    const Vec3 n = combined.vertices[combined.indices[i]].normal;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f), 0.0f);
    EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f), 0.0f);
  }
}

}  // namespace
}  // namespace engine::test
