/*
 * Lists the MeshRenderer fields that can be set by name and multiplies material colour by tint,
 * alpha included; without a material a default Color takes its place.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/Assets.h"

namespace engine {

ENGINE_REGISTER(MeshRenderer) {
  type.Field("mesh", &MeshRenderer::mesh)
      .Field("meshScale", &MeshRenderer::meshScale)
      .Field("color", &MeshRenderer::color)
      .Field("castShadows", &MeshRenderer::castShadows);
}

Color MeshRenderer::drawColor() const {
  Color base = drawMaterial() ? drawMaterial()->color() : Color{};
  return Color{base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

}  // namespace engine
