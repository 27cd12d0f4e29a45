/*
 * Draws a DrawList into a framebuffer with OpenGL. Render sorts the items into runs sharing mesh
 * and texture and uploads their instances once, then draws the shadow map if wanted, the solids,
 * the sky, see-through items, billboards and lines, in that order. The runs hold offsets into the
 * shared instance buffer, so PrepareItems must come before the passes that use them. The context
 * it was created in must be current for every call that touches GL, the destructor included.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlApi.h"
#include "engine/render/GlSceneShaders.h"
#include "engine/render/ShaderColor.h"

namespace engine {
namespace {


// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* AttribOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The view is the inverse of the camera's placement: it moves the world so that the camera ends at
// the origin, unrotated.
Mat4 CameraView(Vec3 position, Quat rotation) {
  return glm::inverse(glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation));
}

// The constructor describes this layout to GL as two attributes of four floats, so a change here
// needs the same change there.
struct BillboardInstance {
  Vec4 centreAndSize;
  Vec4 color;
};

struct LineVertex {
  Vec3 position;
  Vec4 color;
};

// Items are drawn opaque first, then see-through ones; within each, those
// sharing mesh and texture are neighbours so they draw together.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
  const bool aSeeThrough = a.color.a < 1.0f, bSeeThrough = b.color.a < 1.0f;
  // When just one of the two is see-through, a goes first exactly if b is that one.
  if (aSeeThrough != bSeeThrough) return bSeeThrough;
  if (a.mesh != b.mesh) return a.mesh < b.mesh;
  return a.texture < b.texture;
}

}  // namespace

SceneView SceneView::Perspective(Vec3 position, Quat rotation, float fovY, float aspect,
                                 float nearPlane, float farPlane) {
  // The projection is left-handed, with depth from -1 to 1 as OpenGL expects by default. The field
  // of view is vertical and given in degrees.
  return {CameraView(position, rotation),
          glm::perspectiveLH_NO(glm::radians(fovY), aspect, nearPlane, farPlane)};
}

SceneView SceneView::Orthographic(Vec3 position, Quat rotation, float halfHeight, float aspect,
                                  float nearPlane, float farPlane) {
  // The width follows from the height: a half height of 10 at an aspect of 1.5 spans 15 to either
  // side.
  const float halfWidth = halfHeight * aspect;
  return {CameraView(position, rotation),
          glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane)};
}

// The inverse view is the camera's placement, whose last column is its position.
Vec3 SceneView::Position() const { return Vec3(glm::inverse(view)[3]); }

SceneRenderer::SceneRenderer() {
  using namespace scene_shaders;
  MeshShader(MeshShaderOptions{});  // the plainest; the others as they are first needed
  skyShader_.Build("sky", kSkyVertex, kSkyFragment);
  billboardShader_.Build("billboards", kBillboardVertex, kBillboardFragment);
  lineShader_.Build("lines", kLineVertex, kLineFragment);
  shadowShader_.Build("shadow map", kShadowVertex, kShadowFragment);

  glGenBuffers(1, &instanceBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Room for one instance is reserved before the meshes below are given this buffer; PrepareItems
  // later replaces its contents under the same name.
  glBufferData(GL_ARRAY_BUFFER, sizeof(GlInstance), nullptr, GL_STREAM_DRAW);
  // Ids are positions in meshes_, so adding the primitives first and in enum order gives each the
  // id equal to its enum value.
  for (int p = 0; p < kPrimitiveCount; ++p) AddMesh(Primitives::Make(static_cast<Primitive>(p)));

  // The sky is drawn without vertex attributes, but a core profile still needs a vertex array
  // bound.
  glGenVertexArrays(1, &emptyArray_);

  glGenVertexArrays(1, &billboardArray_);
  glBindVertexArray(billboardArray_);
  glGenBuffers(1, &billboardBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
  for (GLuint a = 0; a < 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                          AttribOffset(a * sizeof(Vec4)));
    // The attribute advances once per billboard instead of once per corner, so the four corners
    // share one centre, size and colour.
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &lineArray_);
  glBindVertexArray(lineArray_);
  glGenBuffers(1, &lineBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        AttribOffset(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                        AttribOffset(offsetof(LineVertex, color)));
  glBindVertexArray(0);
  GlCheck("creating the scene renderer");
}

SceneRenderer::~SceneRenderer() {
  meshes_.clear();
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &billboardBuffer_);
  glDeleteBuffers(1, &lineBuffer_);
  glDeleteVertexArrays(1, &emptyArray_);
  glDeleteVertexArrays(1, &billboardArray_);
  glDeleteVertexArrays(1, &lineArray_);
  // The shadow map's objects are still zero if they were never made.
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool SceneRenderer::Valid() const {
  // This covers the plainest mesh shader, not the variants built later.
  return meshShaders_[0] && meshShaders_[0]->Valid() && skyShader_.Valid() && billboardShader_.Valid() &&
         lineShader_.Valid() && shadowShader_.Valid();
}

MeshId SceneRenderer::AddMesh(const MeshData& mesh) {
  meshes_.push_back(std::make_unique<GlMesh>(mesh, instanceBuffer_));
  return static_cast<MeshId>(meshes_.size() - 1);
}

void SceneRenderer::Render(const SceneView& view, const SceneLighting& lighting,
                           const DrawList& list, unsigned framebuffer, int width, int height) {
  stats_ = {};
  shadowsDrawn_ = false;
  if (Valid()) {
    // Without sunlight there is nothing to shade, so a sun intensity of 0 skips the shadow pass
    // whatever the quality setting.
    const bool shadows = quality_.shadowResolution > 0 && lighting.sunIntensity > 0;
    if (shadows)
      lightViewProjection_ = ShadowFit(view, lighting.sunDirection, quality_.shadowDistance, quality_.shadowResolution);
    // The items and the shadow map are dealt with before the target is bound, so the framebuffer
    // and viewport set below hold for the visible passes.
    PrepareItems(list, view.Position(), shadows ? &lightViewProjection_ : nullptr);
    shadowsDrawn_ = shadows && DrawShadowMap();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // A clear obeys the scissor test and the depth mask, so both are reset first; otherwise part of
  // the picture or its old depth could remain.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(lighting.clearColor.r, lighting.clearColor.g, lighting.clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With broken shaders the picture is still cleared to the background colour.
  if (!Valid()) return;
  DrawRuns(view, lighting, opaque_, false);
  // After the solids, the sky shades only the pixels they left empty.
  if (lighting.drawSky) DrawSky(view, lighting);
  // See-through items come after the sky so that they blend over it rather than over the clear
  // colour.
  DrawRuns(view, lighting, seeThrough_, true);
  DrawBillboards(view, lighting, list);
  DrawLines(view, list);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  GlCheck("drawing the scene");
}

void SceneRenderer::DrawSky(const SceneView& view, const SceneLighting& lighting) {
  glEnable(GL_DEPTH_TEST);
  // The depth buffer was cleared to 1, which is also the far plane's depth, so a strict less-than
  // test would reject the sky everywhere.
  glDepthFunc(GL_LEQUAL);  // it lies on the far plane
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  skyShader_.Use();
  // Rotation only: the sky is infinitely far away.
  skyShader_.Set("inverseViewRotationProjection",
                 glm::inverse(view.projection * Mat4(glm::mat3(view.view))));
  skyShader_.Set("zenith", ShaderRgb(lighting.skyZenith));
  skyShader_.Set("horizon", ShaderRgb(lighting.skyHorizon));
  skyShader_.Set("ground", ShaderRgb(lighting.skyGround));
  // sunDirection is the way the light travels, so its opposite points at the sun. It must not be
  // zero, as it is normalised.
  skyShader_.Set("towardsSun", -glm::normalize(lighting.sunDirection));
  skyShader_.Set("sunColor", ShaderRgb(lighting.sunColor) * lighting.sunIntensity);
  skyShader_.Set("sunDisc", lighting.sunDisc);
  glBindVertexArray(emptyArray_);
  // One triangle of three vertices covers the screen, with no vertex buffer behind it.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  ++stats_.drawCalls;
}

void SceneRenderer::SetFog(GlShader& shader, const SceneLighting& lighting) const {
  shader.Set("fogMode", static_cast<int>(lighting.fog));
  shader.Set("fogColor", ShaderRgb(lighting.fogColor));
  shader.Set("fogParams", Vec3(lighting.fogStart, lighting.fogEnd, lighting.fogDensity));
}

void SceneRenderer::PrepareItems(const DrawList& list, Vec3 eye, const Mat4* light) {
  opaque_.clear();
  casters_.clear();
  seeThrough_.clear();
  const std::vector<DrawItem>& items = list.Items();
  order_.clear();
  shadowOnly_.clear();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const int mesh = items[static_cast<size_t>(i)].mesh;
    // An item whose mesh id is unknown is dropped here, so later code can index meshes_ without
    // checking.
    if (mesh < 0 || mesh >= static_cast<int>(meshes_.size())) continue;
    (items[static_cast<size_t>(i)].shadowOnly ? shadowOnly_ : order_).push_back(i);
  }
  // Leaving early is fine for the passes, as the run lists were emptied above and the item count
  // stays 0.
  if (order_.empty() && shadowOnly_.empty()) return;
  // Within a run, near things first: what they hide is then rejected by the
  // depth test before it is shaded. See-through ones go far first, so that
  // they blend over what lies behind them.
  depth_.resize(items.size());
  for (int index : order_) depth_[static_cast<size_t>(index)] = glm::distance(Vec3(items[static_cast<size_t>(index)].model[3]), eye);
  // Solids come before see-through items, then mesh and texture decide, and distance settles what
  // is still equal. The index breaks the last ties: std::sort is not stable, and equal items could
  // otherwise swap places between frames and flicker.
  std::sort(order_.begin(), order_.end(), [&](int a, int b) {
    const DrawItem &x = items[static_cast<size_t>(a)], &y = items[static_cast<size_t>(b)];
    if (DrawsBefore(x, y)) return true;
    if (DrawsBefore(y, x)) return false;
    const float dx = depth_[static_cast<size_t>(a)], dy = depth_[static_cast<size_t>(b)];
    if (dx != dy) return x.color.a < 1.0f ? dx > dy : dx < dy;
    return a < b;
  });

  // One upload for the frame; runs of equal mesh and texture become draws.
  instances_.clear();
  for (int index : order_) {
    const DrawItem& item = items[static_cast<size_t>(index)];
    // The slot is the instance's position in the upload and becomes the start of a new run.
    const int slot = static_cast<int>(instances_.size());
    instances_.push_back({item.model, ShaderRgba(item.color), ShaderRgba(item.emission)});
    std::vector<Run>& runs = item.color.a < 1.0f ? seeThrough_ : opaque_;
    // Sorting has made equal items neighbours, so comparing with the last run is enough. Items
    // with meshes A, A, B and one texture give the runs A from slot 0 with 2 instances and B from
    // slot 2 with 1. With instancing off, each item becomes a run of its own.
    if (instancing_ && !runs.empty() && runs.back().mesh == item.mesh &&
        runs.back().texture == item.texture) {
      ++runs.back().count;
    } else {
      runs.push_back({item.mesh, item.texture, slot, 1});
    }
  }
  // Counted before the casters are added, so the figure covers the items drawn in view.
  stats_.items = static_cast<int>(instances_.size());
  // This precedes the upload so that instances added for casters travel in the same buffer.
  if (light) AddCasters(items, *light);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(GlInstance)),
               instances_.data(), GL_STREAM_DRAW);
}


void SceneRenderer::DrawBillboards(const SceneView& view, const SceneLighting& lighting,
                                   const DrawList& list) {
  const std::vector<Billboard>& billboards = list.Billboards();
  if (billboards.empty()) return;
  std::vector<BillboardInstance> data;
  data.reserve(billboards.size());
  for (const Billboard& b : billboards) data.push_back({Vec4(b.position, b.size), ShaderRgba(b.color)});
  glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(BillboardInstance)),
               data.data(), GL_STREAM_DRAW);

  billboardShader_.Use();
  billboardShader_.Set("viewProjection", view.projection * view.view);
  billboardShader_.Set("cameraPosition", view.Position());
  // The rows of the view's rotation are the camera's axes in the world.
  const glm::mat3 rotation = glm::transpose(glm::mat3(view.view));
  billboardShader_.Set("cameraRight", rotation[0]);
  billboardShader_.Set("cameraUp", rotation[1]);
  SetFog(billboardShader_, lighting);
  glEnable(GL_DEPTH_TEST);
  // Billboards are hidden by solids but write no depth, so they do not cut holes into one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 x
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(billboardArray_);
  // Each instance is a strip of four corners, which makes two triangles.
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(data.size()));
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

void SceneRenderer::DrawLines(const SceneView& view, const DrawList& list) {
  const std::vector<DebugLine>& lines = list.Lines();
  if (lines.empty()) return;
  std::vector<LineVertex> data;
  data.reserve(lines.size() * 2);
  for (const DebugLine& line : lines) {
    // A line becomes two vertices with the same colour, which is why twice the line count was
    // reserved.
    data.push_back({line.from, ShaderRgba(line.color)});
    data.push_back({line.to, ShaderRgba(line.color)});
  }
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(LineVertex)),
               data.data(), GL_STREAM_DRAW);
  lineShader_.Use();
  lineShader_.Set("viewProjection", view.projection * view.view);
  list.linesOnTop ? glDisable(GL_DEPTH_TEST) : glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(lineArray_);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(data.size()));
  ++stats_.drawCalls;
}

}  // namespace engine
