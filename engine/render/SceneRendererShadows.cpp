// The scene renderer's shadows: the sun's view fitted to the camera's, the
// casters inside it, and the depth map drawn from them.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlApi.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderColor.h"

namespace engine {
namespace {


}  // namespace

// The sun's view and projection, fitted round the sphere that holds the
// camera's view up to `reach`: the sphere's size does not change as the
// camera turns, and its centre moves in whole texels, so shadow edges stay
// still while the player looks about and walks.
Mat4 SceneRenderer::ShadowFit(const SceneView& view, Vec3 sunDirection, float reach, int texels) {
  const Mat4 inverse = glm::inverse(view.projection * view.view);
  const Vec3 eye = view.Position();
  Vec3 corners[8];
  Vec3 centre(0);
  for (int i = 0; i < 8; ++i) {
    const Vec4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    const Vec4 p = inverse * ndc;
    corners[i] = Vec3(p) / p.w;
  }
  // The far corners brought in to `reach` from the eye.
  for (int i = 4; i < 8; ++i) {
    const Vec3 near = corners[i - 4];
    const float length = glm::distance(eye, corners[i]);
    if (length > reach) corners[i] = near + (corners[i] - near) * ((reach - glm::distance(eye, near)) / std::max(length - glm::distance(eye, near), 1e-3f));
  }
  for (const Vec3& c : corners) centre += c / 8.0f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::distance(c, centre));
  radius = std::ceil(radius);
  const Vec3 direction = glm::normalize(sunDirection);
  const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 look = glm::lookAtRH(Vec3(0), direction, up);
  // Snap the centre to the shadow map's texels in the sun's view.
  Vec3 lightCentre = Vec3(look * Vec4(centre, 1));
  const float texel = 2 * radius / static_cast<float>(std::max(texels, 1));
  lightCentre.x = std::floor(lightCentre.x / texel) * texel;
  lightCentre.y = std::floor(lightCentre.y / texel) * texel;
  // Casters up to 150 towards the sun still throw their shadow in.
  constexpr float kCasterReach = 150;
  const Mat4 projection = glm::orthoRH_NO(lightCentre.x - radius, lightCentre.x + radius, lightCentre.y - radius,
                                          lightCentre.y + radius, -lightCentre.z - radius - kCasterReach,
                                          -lightCentre.z + radius);
  return projection * look;
}

void SceneRenderer::AddCasters(const std::vector<DrawItem>& items, const Mat4& light) {
  // The shadow map's units per world unit along its three axes.
  const Vec3 scale(glm::length(Vec3(light[0][0], light[1][0], light[2][0])),
                   glm::length(Vec3(light[0][1], light[1][1], light[2][1])),
                   glm::length(Vec3(light[0][2], light[1][2], light[2][2])));
  for (const std::vector<int>* indices : {&order_, &shadowOnly_}) {
    for (int index : *indices) {
      const DrawItem& item = items[static_cast<size_t>(index)];
      if (item.color.a < 1.0f) continue;
      // A sphere round the item (meshes fit in a unit cube about their origin).
      const float radius = 0.5f * glm::length(Vec3(glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                                   glm::length(Vec3(item.model[2]))));
      const Vec4 c = light * Vec4(Vec3(item.model[3]), 1);
      if (std::abs(c.x) - radius * scale.x > 1 || std::abs(c.y) - radius * scale.y > 1 ||
          std::abs(c.z) - radius * scale.z > 1)
        continue;  // throws no shadow into the map
      const int slot = static_cast<int>(instances_.size());
      instances_.push_back({item.model, ShaderRgba(item.color), ShaderRgba(item.emission)});
      if (instancing_ && !casters_.empty() && casters_.back().mesh == item.mesh) {
        ++casters_.back().count;
      } else {
        casters_.push_back({item.mesh, 0, slot, 1});
      }
    }
  }
}

void SceneRenderer::PrepareShadowMap(int size) {
  if (size == shadowSize_ && shadowTexture_) return;
  if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
  if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  shadowSize_ = size;
}

bool SceneRenderer::DrawShadowMap() {
  PrepareShadowMap(quality_.shadowResolution);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Hard shadows take the nearest texel; soft ones let GL blend four.
  const GLint filter = quality_.softShadows ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin props and planes cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadowShader_.Use();
  shadowShader_.Set("lightViewProjection", lightViewProjection_);
  for (const Run& run : casters_) {
    meshes_[static_cast<size_t>(run.mesh)]->Draw(run.first, run.count);
    stats_.shadowCasters += run.count;
    ++stats_.shadowDrawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

}  // namespace engine
