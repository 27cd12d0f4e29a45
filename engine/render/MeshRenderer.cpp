#include "engine/render/MeshRenderer.h"

#include "engine/content/Assets.h"

namespace engine {

ENGINE_REGISTER(MeshRenderer) {
  type.Field("mesh", &MeshRenderer::mesh)
      .Field("meshScale", &MeshRenderer::meshScale)
      .Field("sharedMaterial", &MeshRenderer::sharedMaterial)
      .Field("color", &MeshRenderer::color)
      .Field("castShadows", &MeshRenderer::castShadows);
}

Material& MeshRenderer::material() {
  if (!ownMaterial_) ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
  return *ownMaterial_;
}

const Material* MeshRenderer::drawMaterial() const {
  return ownMaterial_ ? ownMaterial_.get() : sharedMaterial.get();
}

Color MeshRenderer::drawColor() const {
  Color base = drawMaterial() ? drawMaterial()->color() : Color{};
  return Color{base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

}  // namespace engine
