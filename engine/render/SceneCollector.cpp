/*
 * Turns a world into a DrawList for one camera. Collect() first has LookThrough() store the
 * frustum planes, eye and forward axis, which the culling helpers read for the rest of the pass.
 * It then walks the visibility system's renderers, sending meshes to AddMesh and figures to
 * AddFigure, and adds particles last as billboards. Meshes out of view may still be listed as
 * shadow casters, while unseen figures are dropped. Calls that reach DrawDistance() need camera_,
 * which is set from LookThrough() until the end of Collect().
 */
#include "engine/render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/VisibilitySystem.h"

namespace engine {
namespace {

// Half the size of each primitive in its own frame.
Vec3 HalfExtents(Primitive p) {
  switch (p) {
    case Primitive::Capsule:
    case Primitive::Cylinder: return {0.5f, 1.0f, 0.5f};
    // A plane is flat, so it gets a sliver of height to keep its box from having no thickness.
    case Primitive::Plane: return {5.0f, 0.01f, 5.0f};
    default: return Vec3(0.5f);
  }
}

// The world box around a local box under `model`.
Bounds WorldBox(const Mat4& model, Vec3 half) {
  const glm::mat3 m(model);
  Vec3 extents(0);
  // The absolute axes bound the box under any turn or mirroring. With a scale of 2 along x and a
  // half size of 0.5, the x extent is 1.
  for (int i = 0; i < 3; ++i) extents += glm::abs(m[i]) * half[i];
  return {Vec3(model[3]), extents};
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Primitive MeshOf(const MeshRenderer& renderer) {
  if (auto p = Primitives::FromName(renderer.mesh)) return *p;
  static std::set<std::string> warned;
  // Collection runs over the same renderers again and again, so each unknown name is remembered
  // and logged once.
  if (warned.insert(renderer.mesh).second)
    Log::Warning("Mesh '", renderer.mesh,
                 "' is not a primitive (box, sphere, capsule, cylinder, cone, plane): drawn as a box");
  return Primitive::Box;
}

}  // namespace

// The first active camera with the main camera tag wins, else the first active one of any tag;
// null when there is none or the world has no visibility system.
const Camera* SceneCollector::ViewCamera(const World& world) {
  const VisibilitySystem* visibility = VisibilitySystem::Of(world);
  if (!visibility) return nullptr;
  const Camera* first = nullptr;
  for (const Camera* c : visibility->cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->CompareTag(tags::kMainCamera)) return c;
    if (!first) first = c;
  }
  return first;
}

// The camera's own aspect is used when positive, else the picture's, with sides of 0 counted as 1
// to avoid dividing by zero. A positive farCap can only shorten the far plane: 1000 capped at 80
// gives 80. It stays at least 0.01 beyond the near plane, so the depth range never collapses.
SceneView SceneCollector::ViewOf(const Camera& camera, int width, int height, float farCap) {
  const float aspect = camera.aspect > 0
                           ? camera.aspect
                           : static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  return SceneView::Perspective(camera.transform().position(), camera.transform().rotation(),
                                camera.fieldOfView, aspect, camera.nearClipPlane,
                                farCap > 0 ? std::max(std::min(camera.farClipPlane, farCap), camera.nearClipPlane + 0.01f)
                                           : camera.farClipPlane);
}

void SceneCollector::LookThrough(const Camera& camera, const SceneView& view) {
  // The frustum comes from the view drawn, not from the camera's idea of the
  // screen, so culling fits the picture whatever its size.
  const Mat4 m = view.projection * view.view;
  // glm stores matrices by column, so a row is gathered across the four columns.
  const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // Left, right, bottom, top and near planes, with the inside on the positive side. There is no
  // far plane here because Sees() tests distance per layer instead. They are not normalised, which
  // is enough for a test of sign.
  sides_[0] = row(3) + row(0);
  sides_[1] = row(3) - row(0);
  sides_[2] = row(3) + row(1);
  sides_[3] = row(3) - row(1);
  sides_[4] = row(3) + row(2);
  camera_ = &camera;
  eye_ = camera.transform().position();
  forward_ = camera.transform().forward();
}

void SceneCollector::Collect(const World& world, const Camera& camera, const SceneView& view,
                             int viewHeight, DrawList& list) {
  LookThrough(camera, view);
  if (const VisibilitySystem* visibility = VisibilitySystem::Of(world)) {
    // At 720 pixels high and a 60 degree field of view this is about 720 / (2 * 0.577) = 624, so a
    // figure 1.8 tall at distance 10 covers some 112 pixels. Below farBelowPixels it gets the
    // simpler far meshes.
    const float time = static_cast<float>(world.clock().time);
    // Pixels a metre at a metre's distance covers on the screen.
    const float pixelsPerUnit =
        static_cast<float>(viewHeight) / (2 * std::tan(camera.fieldOfView * 0.5f * math::kDeg2Rad));
    for (const Renderer* r : visibility->renderers()) {
      if (!r->isActiveAndEnabled()) continue;
      if (auto* mesh = dynamic_cast<const MeshRenderer*>(r)) {
        AddMesh(*mesh, list);
      } else if (auto* figure = dynamic_cast<const FigureRenderer*>(r)) {
        const Bounds box = figure->bounds();
        if (!Sees(box, figure->object().layer())) continue;
        // The floor keeps the division below finite when the camera sits at the figure's centre.
        const float distance = std::max(glm::distance(box.center, eye_), 0.01f);
        AddFigure(*figure, time, 2 * box.extents.y * pixelsPerUnit / distance < figureMeshes_.farBelowPixels,
                  list);
      }
    }
  }
  AddParticles(world, list);
  camera_ = nullptr;
}

bool SceneCollector::Sees(const Bounds& box, int layer) const {
  for (const Vec4& side : sides_) {
    const Vec3 n(side);
    // Tests the box corner farthest along the plane's normal: if even that is outside, the whole
    // box is. A box near a frustum corner can pass without being visible, which costs a draw but
    // never loses an object.
    if (glm::dot(n, box.center) + glm::dot(glm::abs(n), box.extents) + side.w < 0) return false;
  }
  // Nearest depth of the box along the view against the layer's distance.
  const float depth = glm::dot(forward_, box.center - eye_) - glm::dot(glm::abs(forward_), box.extents);
  return depth <= DrawDistance(layer);
}

float SceneCollector::DrawDistance(int layer) const {
  // The shorter of the camera's distance and the preset cap applies. A cap of 0, or a layer
  // outside 0 to 31, leaves the camera's distance alone.
  const float own = camera_->CullDistance(layer);
  const float cap = layer >= 0 && layer < 32 ? layerCaps_[static_cast<size_t>(layer)] : 0;
  return cap > 0 ? std::min(own, cap) : own;
}

void SceneCollector::AddMesh(const MeshRenderer& renderer, DrawList& list) {
  const Primitive primitive = MeshOf(renderer);
  DrawItem item;
  item.mesh = SceneRenderer::PrimitiveMesh(primitive);
  item.model = glm::scale(renderer.transform().localToWorldMatrix(), renderer.meshScale);
  const Bounds box = WorldBox(item.model, HalfExtents(primitive));
  if (!Sees(box, renderer.object().layer())) {
    // A mesh out of view is kept for its shadow alone, if that could fall near enough to the
    // camera.
    if (!CastsIntoView(box, renderer.object().layer())) return;
    item.shadowOnly = true;
  }
  item.color = renderer.drawColor();
  if (const Material* material = renderer.drawMaterial()) {
    item.color = Times(item.color, material->GetColor("_Tint"));
    item.emission = material->emission();
    const std::string texture = material->texture();
    if (!texture.empty()) item.texture = textures_.FromContent(texture);
    if (material->shader == ShaderKind::Unlit && !item.texture) {
      // Unlit: the colour shows as it is, whatever the light.
      item.emission = {item.color.r, item.color.g, item.color.b, 1};
      // Black leaves the light nothing to reflect, while alpha is kept for blending. This must
      // follow the copy into emission, which reads the old colour.
      item.color = {0, 0, 0, item.color.a};
    }
  }
  if (item.shadowOnly && item.color.a < 1.0f) return;  // see-through things cast no shadow
  list.Add(item);
}

bool SceneCollector::CastsIntoView(const Bounds& box, int layer) const {
  if (shadowReach_ <= 0) return false;
  // Treats the box as a sphere around its corners, so the distance is to its nearest possible
  // point and goes negative when the eye is inside. Direction is ignored, so casters behind the
  // camera count too.
  const float distance = glm::distance(box.center, eye_) - glm::length(box.extents);
  return distance <= std::min(shadowReach_, DrawDistance(layer));
}

void SceneCollector::AddFigure(const FigureRenderer& figure, float time, bool far, DrawList& list) {
  // parts_ is a member reused from figure to figure, so it must be emptied first or the last
  // figure's parts would be drawn again.
  parts_.clear();
  figure.BuildParts(time, parts_);
  // The clothes wear the material's texture and colour; skin, hair and shoes
  // keep their own colours, so they draw together with every other figure's.
  const Material* material = figure.drawMaterial();
  const std::string texture = material ? material->texture() : std::string();
  const TextureId clothes = texture.empty() ? 0 : textures_.FromContent(texture);
  const Color cloth = material ? material->color() : Color{};
  for (const FigurePart& part : parts_) {
    DrawItem item;
    switch (part.shape) {
      case Primitive::Capsule: item.mesh = far ? figureMeshes_.farLimb : figureMeshes_.capsule; break;
      case Primitive::Sphere: item.mesh = far ? figureMeshes_.farSphere : figureMeshes_.sphere; break;
      case Primitive::Cylinder: item.mesh = figureMeshes_.cylinder; break;
      // Shapes without a figure mesh of their own use the ordinary primitive, near or far.
      default: item.mesh = SceneRenderer::PrimitiveMesh(part.shape); break;
    }
    item.model = part.model;
    item.color = figure.PaintColor(part.paint);
    if (part.paint == FigurePaint::Shirt || part.paint == FigurePaint::Trousers) {
      item.color = Times(item.color, cloth);
      item.texture = clothes;
    }
    list.Add(item);
  }
}

void SceneCollector::AddParticles(const World& world, DrawList& list) {
  for (const ParticleSystem* system : ParticleSystem::All()) {
    // All() is not limited to one world, so systems of other worlds are skipped here.
    if (&system->world() != &world || !system->isActiveAndEnabled() || system->particleCount() == 0) continue;
    const float reach = DrawDistance(system->object().layer());
    system->GetParticles(particles_);
    for (const Particle& p : particles_) {
      // Particles are culled by distance alone, one by one, so those beside or behind the view are
      // still listed.
      if (glm::distance(p.position, eye_) > reach) continue;
      list.AddBillboard({p.position, p.size, p.color});
    }
  }
}

}  // namespace engine
