/*
 * Records in a vertex array how to read a mesh's own vertices and indices together with
 * per-instance records from a buffer it shares. The constructor uploads the mesh once; each draw
 * then only moves the instance pointers to its first record and issues one instanced call. The
 * shared buffer is not owned here and must outlive the mesh.
 */
#include "engine/render/GlMesh.h"

#include <cstddef>
#include <cstdint>

#include "engine/render/GlApi.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Points the instance attributes at record `first`: GL 3.3 has no base
// instance, so the offset goes into the attribute pointers.
void PointInstances(unsigned buffer, int first) {
  // An attribute pointer remembers the array buffer bound when it is set, so this bind has to come
  // before the calls below.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const size_t base = static_cast<size_t>(first) * sizeof(GlInstance);
  constexpr auto stride = static_cast<GLsizei>(sizeof(GlInstance));
  for (GLuint column = 0; column < 4; ++column) {
    // A matrix attribute takes four locations in a row, one per column. With records of 96 bytes,
    // first = 3 puts column 1 at byte 288 + 16 = 304.
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(GlInstance, model) + column * sizeof(Vec4)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(GlInstance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(GlInstance, emission)));
}

}  // namespace

GlMesh::GlMesh(const MeshData& data, unsigned instanceBuffer)
    : instanceBuffer_(instanceBuffer), indexCount_(static_cast<int>(data.indices.size())) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);

  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));

  glGenBuffers(1, &indexBuffer_);
  // The vertex array keeps this binding, which is why it must be bound already and why Draw never
  // binds the indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);

  for (GLuint attribute = 3; attribute <= 8; ++attribute) {
    glEnableVertexAttribArray(attribute);
    // Divisor 1 steps the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(attribute, 1);
  }
  PointInstances(instanceBuffer_, 0);
  glBindVertexArray(0);
}

GlMesh::~GlMesh() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void GlMesh::Draw(int first, int count) const {
  // An empty mesh or batch is skipped before any GL state changes.
  if (count <= 0 || indexCount_ == 0) return;
  glBindVertexArray(vertexArray_);
  PointInstances(instanceBuffer_, first);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace engine
