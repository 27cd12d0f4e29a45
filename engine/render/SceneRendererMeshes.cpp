// The scene renderer's lit meshes: the runs of opaque and see-through items,
// each drawn with the program that does just what this frame asks for.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/render/GlApi.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderColor.h"

namespace engine {
namespace {

using scene_shaders::MeshShaderOptions;

// The program choice and the uniform upload both take the count from here, so they agree. Eleven
// lamps give 8, and the first eight of the list are the ones lit.
int PointLightCount(const SceneLighting& lighting) {
  return std::min(static_cast<int>(lighting.pointLights.size()), SceneLighting::kMaxPointLights);
}

}  // namespace

// Each option set has one slot, the same index in meshShaders_ and meshShaderFailed_. A build that
// fails is remembered and not tried again, so a broken program costs one attempt rather than one
// per run per frame. The pointer stays owned by meshShaders_.
GlShader* SceneRenderer::MeshShader(const MeshShaderOptions& options) {
  const auto index = static_cast<size_t>(options.Index());
  if (meshShaders_[index]) return meshShaders_[index].get();
  if (meshShaderFailed_[index]) return nullptr;
  auto shader = std::make_unique<GlShader>();
  const std::string name = "scene meshes #" + std::to_string(index);
  if (!shader->Build(name, scene_shaders::MeshVertexSource(options).c_str(),
                     scene_shaders::MeshFragmentSource(options).c_str())) {
    meshShaderFailed_[index] = true;  // logged once by the build
    return nullptr;
  }
  meshShaders_[index] = std::move(shader);
  return meshShaders_[index].get();
}

MeshShaderOptions SceneRenderer::FrameMeshOptions(const SceneLighting& lighting) const {
  MeshShaderOptions o;
  // 0 is no shadows, 1 hard, 2 soft. It follows shadowsDrawn_ rather than the quality alone.
  o.shadowMode = shadowsDrawn_ ? (quality_.softShadows ? 2 : 1) : 0;
  o.fogMode = std::clamp(static_cast<int>(lighting.fog), 0, 3);
  o.pointLights = PointLightCount(lighting) > 0;
  o.distanceFog = quality_.distanceFogEnd > 0;
  // Shadows and lamps change within a face, so they keep the light per pixel.
  o.vertexLighting = quality_.vertexLighting && o.shadowMode == 0 && !o.pointLights;
  return o;
}

// Uniform values belong to a program, so each program needs its own set; DrawRuns calls this when
// it switches.
void SceneRenderer::SetMeshUniforms(GlShader& shader, const SceneView& view, const SceneLighting& lighting) {
  shader.Use();
  shader.Set("viewProjection", view.projection * view.view);
  shader.Set("cameraPosition", view.Position());
  // The shader wants the way to the sun, the reverse of the light's travel: (0, -1, 0) becomes (0,
  // 1, 0). The direction must have a length, as normalizing divides by it.
  shader.Set("towardsSun", -glm::normalize(lighting.sunDirection));
  shader.Set("sunColor", ShaderRgb(lighting.sunColor) * lighting.sunIntensity);
  shader.Set("ambient", ShaderRgb(lighting.ambient));
  shader.Set("picture", 0);
  SetFog(shader, lighting);  // the programs have their fog kind built in: fogMode is not theirs
  shader.Set("horizonColor", ShaderRgb(lighting.skyHorizon));
  SetPointLights(shader, lighting);
  shader.Set("distanceFog", Vec2(quality_.distanceFogStart, quality_.distanceFogEnd));
  shader.Set("lightViewProjection", lightViewProjection_);
  shader.Set("shadowMap", 1);
  // One texel as a share of the map's width: a side of 2048 gives about 0.00049. The test avoids
  // dividing by zero before a map exists.
  shader.Set("shadowTexel", shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
}

void SceneRenderer::DrawRuns(const SceneView& view, const SceneLighting& lighting, const std::vector<Run>& runs,
                             bool seeThrough) {
  if (runs.empty()) return;
  // Unit 1 is where SetMeshUniforms points shadowMap, and unit 0 below is for picture.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsDrawn_ ? shadowTexture_ : 0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise about their outward normals; seen through
  // a left-handed camera that is clockwise on the screen.
  glFrontFace(GL_CW);
  if (seeThrough) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through items are still tested against the depth of the opaque ones but leave none
    // themselves, so they do not cut out what is drawn behind them later.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
  }
  glActiveTexture(GL_TEXTURE0);
  MeshShaderOptions options = FrameMeshOptions(lighting);
  const GlShader* current = nullptr;
  for (const Run& run : runs) {
    options.textured = run.texture != 0;
    GlShader* shader = MeshShader(options);
    if (!shader) continue;
    // Runs that follow each other with the same program share one upload: textured, textured,
    // plain sets the uniforms twice.
    if (shader != current) SetMeshUniforms(*shader, view, lighting);
    current = shader;
    glBindTexture(GL_TEXTURE_2D, run.texture);
    meshes_[static_cast<size_t>(run.mesh)]->Draw(run.first, run.count);
    ++stats_.drawCalls;
  }
  // The mask also governs glClear, so left off it would keep later depth clears from working.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::SetPointLights(GlShader& shader, const SceneLighting& lighting) {
  const int count = PointLightCount(lighting);
  shader.Set("pointCount", count);
  char name[32];
  // Names are built per element; i stays below 8, so the longest, "pointColours[7]", fits the
  // buffer easily.
  for (int i = 0; i < count; ++i) {
    const ScenePointLight& p = lighting.pointLights[static_cast<size_t>(i)];
    std::snprintf(name, sizeof name, "pointPlaces[%d]", i);
    // The range travels in w and is kept above zero: 0 or less becomes 0.01.
    shader.Set(name, Vec4(p.position, std::max(p.range, 0.01f)));
    std::snprintf(name, sizeof name, "pointColours[%d]", i);
    shader.Set(name, ShaderRgb(p.color) * p.intensity);
  }
}

}  // namespace engine
