/*
 * Supplies the GLSL text for drawing a scene: lit meshes, sky, billboards, shadow depth and lines.
 * Mesh shaders come in variants: a set of options becomes a header of defines, put before one
 * shared body per stage, and the same options convert to and from a compact number. The other
 * shaders are fixed strings. Nothing here calls GL; uniform names and attribute locations are the
 * contract with the code that compiles and feeds these shaders.
 */
#include "engine/render/GlSceneShaders.h"

#include <string>

namespace engine::scene_shaders {

// Fog factor: 1 where the fragment keeps its colour, 0 where fog hides it.
#define FOG_FUNCTION \
  "uniform int fogMode;\n"                                                            \
  "uniform vec3 fogColor;\n"                                                          \
  "uniform vec3 fogParams;  // start, end, density\n"                                 \
  "vec3 ApplyFog(vec3 colour, float distance) {\n"                                    \
  "  float f = 1.0;\n"                                                                \
  "  if (fogMode == 1) f = (fogParams.y - distance) / max(fogParams.y - fogParams.x, 1e-4);\n" \
  "  else if (fogMode == 2) f = exp(-fogParams.z * distance);\n"                      \
  "  else if (fogMode == 3) f = exp(-pow(fogParams.z * distance, 2.0));\n"            \
  "  return mix(fogColor, colour, clamp(f, 0.0, 1.0));\n"                             \
  "}\n"

namespace {

// The lit meshes' sources are put together for each set of options: the
// software renderer runs both sides of every branch, so work a preset does
// not use is left out of the shader rather than switched off in it.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat4 model;
layout(location = 7) in vec4 color;
layout(location = 8) in vec4 emission;
uniform mat4 viewProjection;
out vec4 vColor;
#if NEEDS_WORLD
out vec3 vWorld;
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if !VERTEX_LIGHTING || TEXTURED
out vec3 vEmission;
#endif
#if VERTEX_LIGHTING
uniform vec3 towardsSun;
uniform vec3 sunColor;
uniform vec3 ambient;
#else
out vec3 vNormal;
#endif
#if SHADOW_MODE != 0
uniform mat4 lightViewProjection;
out vec4 vShadow;
#endif
void main() {
  vec4 world = model * vec4(position, 1.0);
#if NEEDS_WORLD
  vWorld = world.xyz;
#endif
  // The cofactors of the model's rotation and scale are its inverse
  // transpose up to a factor: right under uneven scale, far cheaper per
  // vertex than an inverse. A mirroring model turns them inside out.
  mat3 m = mat3(model);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = cofactors * normal * sign(dot(m[0], cofactors[0]));
#if VERTEX_LIGHTING
  // Sun and ambient at the corners: the same as per pixel on flat faces.
  vec3 light = ambient + sunColor * max(dot(normalize(n), towardsSun), 0.0);
#if TEXTURED
  vColor = vec4(color.rgb * light, color.a);
#else
  vColor = vec4(color.rgb * light + emission.rgb, color.a);
#endif
#else
  vNormal = n;
  vColor = color;
#endif
#if !VERTEX_LIGHTING || TEXTURED
  vEmission = emission.rgb;
#endif
#if TEXTURED
  vUv = uv;
#endif
#if SHADOW_MODE != 0
  vShadow = lightViewProjection * world;
#endif
  gl_Position = viewProjection * world;
}
)";

// Colour is tinted by the texture, lit, given its emission, then fogged, with distance fog last so
// the horizon colour wins far away. With VERTEX_LIGHTING the light is already in vColor, and
// neither lamps nor shadows change it. A lamp of range 10 at distance 5 fades to 0.5 squared,
// 0.25. The shadow bias runs from 1.5 texels at grazing sun to 0.4 facing it, and points outside
// the map count as lit. pointCount must not exceed 8. Linear fog from 10 to 50 keeps 30 / 40 =
// 0.75 of the colour at distance 20.
const char* const kMeshFragmentBody = R"(
in vec4 vColor;
#if NEEDS_WORLD
in vec3 vWorld;
uniform vec3 cameraPosition;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D picture;
#endif
#if !VERTEX_LIGHTING || TEXTURED
in vec3 vEmission;
#endif
#if !VERTEX_LIGHTING
in vec3 vNormal;
uniform vec3 towardsSun;
uniform vec3 sunColor;
uniform vec3 ambient;
#endif
#if FOG_MODE != 0
uniform vec3 fogColor;
uniform vec3 fogParams;  // start, end, density
#endif
#if DISTANCE_FOG
uniform vec3 horizonColor;
uniform vec2 distanceFog;  // start, end
#endif
out vec4 fragColor;
#if POINT_LIGHTS
uniform int pointCount;
uniform vec4 pointPlaces[8];   // position, range
uniform vec3 pointColours[8];  // colour times intensity
vec3 PointLight(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < pointCount; ++i) {
    vec3 to = pointPlaces[i].xyz - vWorld;
    float d = length(to);
    float fade = clamp(1.0 - d / pointPlaces[i].w, 0.0, 1.0);
    sum += pointColours[i] * fade * fade * max(dot(n, to / max(d, 1e-3)), 0.0);
  }
  return sum;
}
#endif
#if SHADOW_MODE != 0
in vec4 vShadow;
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;
// How much of the sun reaches this point: 0 in shadow, 1 in the open.
float SunReach(float facing) {
  if (facing <= 0.0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Surfaces turned away from the sun need more bias against self-shadowing.
  p.z -= shadowTexel * mix(1.5, 0.4, facing);
#if SHADOW_MODE == 1
  return texture(shadowMap, p);
#else
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2((i & 1) != 0 ? 0.5 : -0.5, (i & 2) != 0 ? 0.5 : -0.5) * 1.5 * shadowTexel;
    sum += texture(shadowMap, vec3(p.xy + o, p.z));
  }
  return sum * 0.25;
#endif
}
#endif
void main() {
  vec4 base = vColor;
#if TEXTURED
  base *= texture(picture, vUv);
#endif
#if VERTEX_LIGHTING
  vec3 lit = base.rgb;
#if TEXTURED
  lit += vEmission;
#endif
#else
  vec3 n = normalize(vNormal);
  float facing = dot(n, towardsSun);
  vec3 sun = sunColor * max(facing, 0.0);
#if SHADOW_MODE != 0
  sun *= SunReach(facing);
#endif
  vec3 light = ambient + sun;
#if POINT_LIGHTS
  light += PointLight(n);
#endif
  vec3 lit = base.rgb * light + vEmission;
#endif
#if NEEDS_WORLD
  float d = distance(vWorld, cameraPosition);
#endif
#if FOG_MODE == 1
  float f = (fogParams.y - d) / max(fogParams.y - fogParams.x, 1e-4);
#elif FOG_MODE == 2
  float f = exp(-fogParams.z * d);
#elif FOG_MODE == 3
  float f = exp(-pow(fogParams.z * d, 2.0));
#endif
#if FOG_MODE != 0
  lit = mix(fogColor, lit, clamp(f, 0.0, 1.0));
#endif
#if DISTANCE_FOG
  lit = mix(lit, horizonColor, smoothstep(distanceFog.x, distanceFog.y, d));
#endif
  fragColor = vec4(lit, base.a);
}
)";

// Both stages get this same header, so the outputs one declares match the inputs of the other. It
// has to come first because #version must precede all other code. Booleans are written as 0 or 1
// for the #if tests.
std::string MeshHeader(const MeshShaderOptions& o) {
  // Fog and lamps measure from the fragment's world position; a new option that does so must be
  // added here, or its code will refer to undeclared names.
  const bool world = o.fogMode != 0 || o.distanceFog || o.pointLights;
  return "#version 330 core\n#define SHADOW_MODE " + std::to_string(o.shadowMode) +
         "\n#define FOG_MODE " + std::to_string(o.fogMode) + "\n#define POINT_LIGHTS " +
         std::to_string(o.pointLights ? 1 : 0) + "\n#define DISTANCE_FOG " +
         std::to_string(o.distanceFog ? 1 : 0) + "\n#define TEXTURED " + std::to_string(o.textured ? 1 : 0) +
         "\n#define VERTEX_LIGHTING " + std::to_string(o.vertexLighting ? 1 : 0) + "\n#define NEEDS_WORLD " +
         std::to_string(world ? 1 : 0) + "\n";
}

}  // namespace

// Unpacks a number from 0 to 191, the reverse of Index. For 85: 85 % 2 = 1 turns vertex lighting
// on, 42 % 2 = 0 leaves texture off, 21 % 2 = 1 turns distance fog on, 10 % 2 = 0 leaves lamps
// off, 5 % 4 = 1 is the fog mode and 1 % 3 = 1 the shadow mode.
MeshShaderOptions MeshShaderOptions::FromIndex(int index) {
  MeshShaderOptions o;
  o.vertexLighting = index % 2 != 0;
  o.textured = index / 2 % 2 != 0;
  o.distanceFog = index / 4 % 2 != 0;
  o.pointLights = index / 8 % 2 != 0;
  o.fogMode = index / 16 % 4;
  o.shadowMode = index / 64 % 3;
  return o;
}

// Each option has its own place value, so different sets give different numbers as long as fogMode
// stays within 0 to 3 and shadowMode within 0 to 2. A fogMode of 4 would add 64 and look like
// shadowMode 1. The largest result is 15 + 48 + 128 = 191.
int MeshShaderOptions::Index() const {
  return (vertexLighting ? 1 : 0) + 2 * (textured ? 1 : 0) + 4 * (distanceFog ? 1 : 0) + 8 * (pointLights ? 1 : 0) +
         16 * fogMode + 64 * shadowMode;
}

// Link this only with the fragment source of equal options, since the defines decide which
// varyings exist.
std::string MeshVertexSource(const MeshShaderOptions& options) { return MeshHeader(options) + kMeshVertexBody; }
std::string MeshFragmentSource(const MeshShaderOptions& options) { return MeshHeader(options) + kMeshFragmentBody; }

// One triangle that covers the screen; no vertex data. The ray through a
// pixel is linear across the screen, so the corners work it out once.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 inverseViewRotationProjection;
out vec4 vFar;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vFar = inverseViewRotationProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane, behind everything
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec4 vFar;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 towardsSun;
uniform vec3 sunColor;
uniform float sunDisc;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w);
  // One square root and a choice of colour rather than two mixes, and the
  // sun's glow (its cosine to the 600th) by squaring rather than pow: the
  // software renderer works out both sides of a branch and pow is dear.
  vec3 far = dir.y >= 0.0 ? zenith : ground;
  vec3 sky = mix(horizon, far, sqrt(abs(dir.y)));
  float c = max(dot(dir, towardsSun), 0.0);
  float c8 = c * c;
  c8 *= c8;
  c8 *= c8;
  float c16 = c8 * c8;
  float c64 = c16 * c16;
  c64 *= c64;
  float c512 = c64 * c64;
  c512 *= c512;
  c512 *= c512;
  sky += sunColor * sunDisc * (c512 * c64 * c16 * c8);
  fragColor = vec4(sky, 1.0);
}
)";

// Corners come from the vertex number, so no corner buffer is needed: 0 to 3 give lower left,
// lower right, upper left and upper right, the order of a triangle strip. Centre and colour must
// therefore advance once per instance. The w component is the full width, so a size of 2 reaches 1
// to each side along the camera's axes.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec4 centreAndSize;
layout(location = 1) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 cameraRight;
uniform vec3 cameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vCorner = vec2((gl_VertexID & 1) != 0 ? 0.5 : -0.5, (gl_VertexID & 2) != 0 ? 0.5 : -0.5);
  vec3 world = centreAndSize.xyz + (cameraRight * vCorner.x + cameraUp * vCorner.y) * centreAndSize.w;
  vWorld = world;
  vColor = color;
  gl_Position = viewProjection * vec4(world, 1.0);
}
)";

// Cuts a round, soft spot out of the square. The doubled distance is 1 at the middle of an edge,
// so alpha is full up to 0.6, half at 0.8 and zero from 1.0 into the corners. Nearly invisible
// fragments are discarded and so write neither colour nor depth. Fog changes the colour but not
// the alpha, and its mode is a uniform here instead of a define.
const char* const kBillboardFragment = "#version 330 core\n" FOG_FUNCTION R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 cameraPosition;
out vec4 fragColor;
void main() {
  float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, length(vCorner) * 2.0));
  if (alpha < 0.004) discard;
  fragColor = vec4(ApplyFog(vColor.rgb, distance(vWorld, cameraPosition)), alpha);
}
)";

// The sun's depth: the same instances as the lit pass, depth only.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 3) in mat4 model;
uniform mat4 lightViewProjection;
void main() { gl_Position = lightViewProjection * model * vec4(position, 1.0); }
)";

// The body is empty because depth is written from gl_Position without any help, and there is no
// colour output.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Positions are already in world space, so there is no model matrix, and both ends of a line can
// have their own colour.
const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
uniform mat4 viewProjection;
out vec4 vColor;
void main() {
  vColor = color;
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// Neither light nor fog is applied, so a line keeps its given colour at any distance.
const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::scene_shaders
