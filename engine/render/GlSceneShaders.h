#pragma once
// GLSL sources of the scene renderer's passes: the sun's shadow map, lit
// meshes, sky, particle billboards and debug lines.

namespace engine::scene_shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace engine::scene_shaders
