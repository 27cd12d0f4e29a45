#pragma once
// Colours as the scene's shaders take them: a vec3 where alpha plays no part.
#include "engine/core/Math.h"

namespace engine {

inline Vec3 ShaderRgb(Color c) { return {c.r, c.g, c.b}; }
inline Vec4 ShaderRgba(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace engine
