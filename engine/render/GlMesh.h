#pragma once
// A mesh uploaded to the GPU, ready for instanced drawing: its vertex array
// reads per-vertex data (position 0, normal 1, uv 2) from its own buffers and
// per-instance data (model matrix 3-6, colour 7, emission 8) from the
// renderer's shared instance buffer.
#include "engine/core/Math.h"

namespace engine {

struct MeshData;

/// One instance as the mesh shader reads it.
struct GlInstance {
  Mat4 model{1.0f};
  Vec4 color{1.0f};
  Vec4 emission{0.0f};
};

class GlMesh {
 public:
  /// Uploads the mesh; instanceBuffer is the GL buffer holding GlInstance records.
  GlMesh(const MeshData& data, unsigned instanceBuffer);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  /// Draws `count` instances starting at record `first` of the instance buffer.
  void Draw(int first, int count) const;
  int IndexCount() const { return indexCount_; }

 private:
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  unsigned instanceBuffer_ = 0;
  int indexCount_ = 0;
};

}  // namespace engine
