#include "engine/render/FrameRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

constexpr int kFigureSegments = 10;    // figures are small on the screen
constexpr int kFarFigureSegments = 5;  // and far ones smaller still
constexpr float kDebugReach = 150.0f;  // the debug view stops this far from the camera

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

void FrameRenderer::Draw(const World& world, unsigned framebuffer, int width, int height) {
  list_.Clear();
  list_.linesOnTop = false;
  SceneLighting lighting = RenderSettings::Lighting(world);
  SceneView view;
  const Camera* camera = SceneCollector::ViewCamera(world);
  if (camera) {
    view = SceneCollector::ViewOf(*camera, width, height);
    collector_.Collect(world, *camera, view, height, list_);
    if (DebugView::enabled()) {
      debug_.Collect(world, camera->transform().position(), std::min(kDebugReach, camera->farClipPlane), list_);
    }
  } else {
    lighting.drawSky = false;  // nothing looks at the town: a black screen under the UI
  }
  scene_.Render(view, lighting, list_, framebuffer, width, height);
  uiList_.Build(world);
  const Mat4 viewProjection = view.projection * view.view;
  ui_.Draw(uiList_, width, height, camera ? &viewProjection : nullptr);
}

}  // namespace engine
