#pragma once
// A drawn solid: one of the primitive meshes (or a mesh made of them), in the
// colour of its material times its own tint.
#include <memory>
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
  /// Shared look from content; null means plain white lit.
  std::shared_ptr<Material> sharedMaterial;
  /// Multiplies the material's colour: lets many solids share one material.
  Color color{1, 1, 1, 1};
  bool castShadows = true;

  /// The renderer's own material, copied from the shared one on first use, as
  /// the game changes colours of single objects.
  Material& material();
  bool hasOwnMaterial() const { return static_cast<bool>(ownMaterial_); }
  /// The material drawing uses: the own copy if there is one, else the shared one.
  const Material* drawMaterial() const;
  /// The colour drawing uses: the material's "_Color" times `color`.
  Color drawColor() const;

 private:
  std::shared_ptr<Material> ownMaterial_;
};

}  // namespace engine
