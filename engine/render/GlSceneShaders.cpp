#include "engine/render/GlSceneShaders.h"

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

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat4 model;
layout(location = 7) in vec4 color;
layout(location = 8) in vec4 emission;
uniform mat4 viewProjection;
uniform mat4 lightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadow;
void main() {
  vec4 world = model * vec4(position, 1.0);
  vWorld = world.xyz;
  vShadow = lightViewProjection * world;
  // The cofactors of the model's rotation and scale are its inverse
  // transpose up to a factor: right under uneven scale, far cheaper per
  // vertex than an inverse. A mirroring model turns them inside out.
  mat3 m = mat3(model);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactors * normal * sign(dot(m[0], cofactors[0]));
  vUv = uv;
  vColor = color;
  vEmission = emission.rgb;
  gl_Position = viewProjection * world;
}
)";

const char* const kMeshFragment = "#version 330 core\n" FOG_FUNCTION R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadow;
uniform vec3 towardsSun;
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 cameraPosition;
uniform int useTexture;
uniform sampler2D picture;
uniform int shadowMode;  // 0 none, 1 hard, 2 softened edges
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;
uniform vec3 horizonColor;
uniform vec2 distanceFog;  // start, end; end 0: none
uniform int pointCount;
uniform vec4 pointPlaces[8];   // position, range
uniform vec3 pointColours[8];  // colour times intensity
out vec4 fragColor;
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
// How much of the sun reaches this point: 0 in shadow, 1 in the open.
float SunReach(float facing) {
  if (shadowMode == 0 || facing <= 0.0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Surfaces turned away from the sun need more bias against self-shadowing.
  p.z -= shadowTexel * mix(1.5, 0.4, facing);
  if (shadowMode == 1) return texture(shadowMap, p);
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2((i & 1) != 0 ? 0.5 : -0.5, (i & 2) != 0 ? 0.5 : -0.5) * 1.5 * shadowTexel;
    sum += texture(shadowMap, vec3(p.xy + o, p.z));
  }
  return sum * 0.25;
}
void main() {
  vec4 base = vColor;
  if (useTexture != 0) base *= texture(picture, vUv);
  vec3 n = normalize(vNormal);
  float facing = dot(n, towardsSun);
  vec3 lit = base.rgb * (ambient + sunColor * max(facing, 0.0) * SunReach(facing) + PointLight(n)) + vEmission;
  float d = distance(vWorld, cameraPosition);
  vec3 fogged = ApplyFog(lit, d);
  if (distanceFog.y > 0.0)
    fogged = mix(fogged, horizonColor, smoothstep(distanceFog.x, distanceFog.y, d));
  fragColor = vec4(fogged, base.a);
}
)";

// One triangle that covers the screen; no vertex data.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane, behind everything
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 inverseViewRotationProjection;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 towardsSun;
uniform vec3 sunColor;
uniform float sunDisc;
out vec4 fragColor;
void main() {
  vec4 far = inverseViewRotationProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w);
  vec3 sky = dir.y >= 0.0 ? mix(horizon, zenith, sqrt(dir.y)) : mix(horizon, ground, sqrt(-dir.y));
  sky += sunColor * sunDisc * pow(max(dot(dir, towardsSun), 0.0), 600.0);
  fragColor = vec4(sky, 1.0);
}
)";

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

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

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

const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace engine::scene_shaders
