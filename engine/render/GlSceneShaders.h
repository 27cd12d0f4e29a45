#pragma once
// GLSL sources of the scene renderer's passes: the sun's shadow map, lit
// meshes, sky, particle billboards and debug lines.

#include <string>

namespace engine::scene_shaders {

/// What one lit-mesh shader does; each set of options is a program of its own.
struct MeshShaderOptions {
  static constexpr int kCount = 2 * 2 * 2 * 2 * 4 * 3;
  int shadowMode = 0;  ///< 0 none, 1 hard, 2 softened edges
  int fogMode = 0;     ///< a FogMode
  bool pointLights = false;
  bool distanceFog = false;
  bool textured = false;
  /// Sun and ambient light worked out at the vertices (no shadows, no lamps).
  bool vertexLighting = false;

  /// Each set of options has a number from 0 to kCount - 1.
  static MeshShaderOptions FromIndex(int index);
  int Index() const;
};

std::string MeshVertexSource(const MeshShaderOptions& options);
std::string MeshFragmentSource(const MeshShaderOptions& options);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace engine::scene_shaders
