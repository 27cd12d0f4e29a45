#include "engine/render/FrameRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

constexpr int kFigureSegments = 10;    // figures are small on the screen
constexpr int kFarFigureSegments = 5;  // and far ones smaller still
constexpr float kDebugReach = 150.0f;  // the debug view stops this far from the camera
constexpr float kLampReach = 120.0f;   // farther lamps light nothing worth seeing
constexpr float kCasterMargin = 40.0f; // how far behind the shadowed reach a caster may stand

}  // namespace

FrameRenderer::FrameRenderer() : text_(font_), collector_(textures_), ui_(sprites_, text_, textures_) {
  font_.Load();
  FigureMeshes meshes;
  meshes.capsule = scene_.AddMesh(Primitives::Make(Primitive::Capsule, kFigureSegments));
  meshes.sphere = scene_.AddMesh(Primitives::Make(Primitive::Sphere, kFigureSegments));
  meshes.cylinder = scene_.AddMesh(Primitives::Make(Primitive::Cylinder, kFigureSegments));
  meshes.farLimb = scene_.AddMesh(Primitives::Make(Primitive::Cylinder, kFarFigureSegments));
  meshes.farSphere = scene_.AddMesh(Primitives::Make(Primitive::Sphere, kFarFigureSegments + 1));
  collector_.SetFigureMeshes(meshes);
}

FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::AddPointLights(const World& world, Vec3 eye, const QualityPreset& preset,
                                   SceneLighting& lighting) {
  // Lamps show as the sun sets; in daylight their light would be lost anyway.
  const float dusk = std::clamp(1 - 1.25f * lighting.sunIntensity, 0.0f, 1.0f);
  const int count = std::min(preset.pointLights, SceneLighting::kMaxPointLights);
  if (dusk <= 0 || count <= 0) return;
  for (const Light* light : Light::Nearest(world, eye, count, std::min(preset.drawDistance, kLampReach)))
    lighting.pointLights.push_back({light->transform().position(), light->range, light->color, light->intensity * dusk});
}

SceneQuality FrameRenderer::QualityOf(const QualityPreset& preset, bool shadows) {
  SceneQuality q;
  q.shadowResolution = shadows ? preset.shadowResolution : 0;
  q.shadowDistance = preset.shadowDistance;
  q.softShadows = preset.softShadows && QualitySettings::shadows == ShadowQuality::All;
  q.vertexLighting = preset.vertexLighting;
  if (preset.distanceFog) {
    q.distanceFogStart = preset.drawDistance * preset.distanceFogStart;
    q.distanceFogEnd = preset.drawDistance;
  }
  return q;
}

void FrameRenderer::Draw(const World& world, unsigned framebuffer, int width, int height) {
  const QualityPreset& preset = QualitySettings::Current();
  scene_.SetQuality(QualityOf(preset, QualitySettings::ShadowsDrawn()));
  collector_.SetLayerCaps(preset.layerCullDistances);
  // Casters behind the camera reach into the shadowed part of the view.
  collector_.SetShadowReach(QualitySettings::ShadowsDrawn() ? preset.shadowDistance + kCasterMargin : 0);
  textures_.SetFiltering(preset.anisotropicFiltering, preset.trilinear);
  // The scene goes through a framebuffer of its own when it is drawn smaller
  // than the frame or multisampled; the UI is drawn onto the frame itself.
  const float scale = QualitySettings::renderScale();
  sceneWidth_ = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
  sceneHeight_ = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
  const bool ownTarget = (sceneWidth_ != width || sceneHeight_ != height || preset.antiAliasing >= 2) &&
                         sceneTarget_.Prepare(sceneWidth_, sceneHeight_, preset.antiAliasing);
  if (!ownTarget) sceneWidth_ = width, sceneHeight_ = height;

  list_.Clear();
  list_.linesOnTop = false;
  SceneLighting lighting = RenderSettings::Lighting(world);
  SceneView view;
  const Camera* camera = SceneCollector::ViewCamera(world);
  if (camera) {
    view = SceneCollector::ViewOf(*camera, width, height, preset.drawDistance);
    AddPointLights(world, camera->transform().position(), preset, lighting);
    collector_.Collect(world, *camera, view, sceneHeight_, list_);
    if (DebugView::enabled()) {
      debug_.Collect(world, camera->transform().position(), std::min(kDebugReach, camera->farClipPlane), list_);
    }
  } else {
    lighting.drawSky = false;  // nothing looks at the town: a black screen under the UI
  }
  if (ownTarget) {
    scene_.Render(view, lighting, list_, sceneTarget_.Framebuffer(), sceneWidth_, sceneHeight_);
    sceneTarget_.CopyTo(framebuffer, width, height);
    glViewport(0, 0, width, height);
  } else {
    scene_.Render(view, lighting, list_, framebuffer, width, height);
  }
  uiList_.Build(world);
  const Mat4 viewProjection = view.projection * view.view;
  ui_.Draw(uiList_, width, height, camera ? &viewProjection : nullptr);
}

}  // namespace engine
