#pragma once
// Turns a world into what the scene renderer draws for one camera: every
// enabled mesh renderer and figure on an active object that the camera sees
// within its layer's cull distance, in its material's colours and texture,
// and the live particles as billboards.
#include <vector>

#include "engine/particles/ParticleTypes.h"
#include "engine/render/DrawList.h"
#include "engine/render/FigurePose.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

class Camera;
class FigureRenderer;
class MeshRenderer;
class TextureCache;
class World;

/// The meshes figures are made of (fewer segments than the scene's own solids).
struct FigureMeshes {
  MeshId capsule = SceneRenderer::PrimitiveMesh(Primitive::Capsule);
  MeshId sphere = SceneRenderer::PrimitiveMesh(Primitive::Sphere);
  MeshId cylinder = SceneRenderer::PrimitiveMesh(Primitive::Cylinder);
};

class SceneCollector {
 public:
  explicit SceneCollector(TextureCache& textures) : textures_(textures) {}
  void SetFigureMeshes(const FigureMeshes& meshes) { figureMeshes_ = meshes; }

  /// The camera a world is drawn with: its main camera, else its first
  /// enabled camera; null when it has none.
  static const Camera* ViewCamera(const World& world);
  /// The camera's view for a picture of width x height pixels.
  static SceneView ViewOf(const Camera& camera, int width, int height);
  /// Adds what `camera` sees of `world` to `list`.
  void Collect(const World& world, const Camera& camera, DrawList& list);

 private:
  void AddMesh(const MeshRenderer& renderer, const Camera& camera, DrawList& list);
  void AddFigure(const FigureRenderer& figure, float time, DrawList& list);
  void AddParticles(const World& world, const Camera& camera, DrawList& list);

  TextureCache& textures_;
  FigureMeshes figureMeshes_;
  std::vector<FigurePart> parts_;
  std::vector<Particle> particles_;
};

}  // namespace engine
