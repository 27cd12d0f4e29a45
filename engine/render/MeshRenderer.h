#pragma once
// A drawn solid: one of the primitive meshes (or a mesh made of them), in the
// colour of its material times its own tint.
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  ENGINE_CLASS(MeshRenderer, Renderer)

 public:
  /// "box", "sphere", "capsule", "cylinder", "cone" or "plane".
  std::string mesh = "box";
  /// Scale of the mesh in the object's frame (a unit box by default).
  Vec3 meshScale{1};
  /// Multiplies the material's colour: lets many solids share one material.
  Color color{1, 1, 1, 1};
  bool castShadows = true;

  /// The colour drawing uses: the material's "_Color" times `color`.
  Color drawColor() const;
};

}  // namespace engine
