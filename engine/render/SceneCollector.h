#pragma once
// Turns a world into what the scene renderer draws for one camera: every
// enabled mesh renderer and figure on an active object that the camera sees
// within its layer's cull distance, in its material's colours and texture,
// and the live particles as billboards.
#include <array>
#include <vector>

#include "engine/particles/ParticleTypes.h"
#include "engine/physics/Bounds.h"
#include "engine/render/DrawList.h"
#include "engine/render/FigurePose.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

class Camera;
class FigureRenderer;
class MeshRenderer;
class TextureCache;
class World;

/// The meshes figures are made of: fewer segments than the scene's own
/// solids, and fewer still for figures small on the screen, whose limbs
/// become prisms.
struct FigureMeshes {
  MeshId capsule = SceneRenderer::PrimitiveMesh(Primitive::Capsule);
  MeshId sphere = SceneRenderer::PrimitiveMesh(Primitive::Sphere);
  MeshId cylinder = SceneRenderer::PrimitiveMesh(Primitive::Cylinder);
  MeshId farLimb = SceneRenderer::PrimitiveMesh(Primitive::Cylinder);
  MeshId farSphere = SceneRenderer::PrimitiveMesh(Primitive::Sphere);
  /// Figures shorter than this on the screen are drawn with the far meshes.
  float farBelowPixels = 90;
};

class SceneCollector {
 public:
  explicit SceneCollector(TextureCache& textures) : textures_(textures) {}
  void SetFigureMeshes(const FigureMeshes& meshes) { figureMeshes_ = meshes; }
  /// Caps of the quality preset on every layer's draw distance (0: none).
  void SetLayerCaps(const std::array<float, 32>& caps) { layerCaps_ = caps; }
  /// Meshes out of view but within this of the camera are added as shadow
  /// casters only (0: none), so that what stands behind the camera still
  /// shades the street ahead.
  void SetShadowReach(float reach) { shadowReach_ = reach; }

  /// The camera a world is drawn with: its main camera, else its first
  /// enabled camera; null when it has none.
  static const Camera* ViewCamera(const World& world);
  /// The camera's view for a picture of width x height pixels.
  static SceneView ViewOf(const Camera& camera, int width, int height, float farCap = 0);
  /// (farCap > 0 brings the far plane in to it.)
  /// Adds what `camera` sees of `world` through `view` (its ViewOf for a
  /// picture `viewHeight` pixels tall) to `list`.
  void Collect(const World& world, const Camera& camera, const SceneView& view, int viewHeight,
               DrawList& list);

 private:
  float DrawDistance(int layer) const;
  bool CastsIntoView(const Bounds& box, int layer) const;
  void LookThrough(const Camera& camera, const SceneView& view);
  /// Whether a box on `layer` is in the view and within the layer's distance.
  bool Sees(const Bounds& box, int layer) const;
  void AddMesh(const MeshRenderer& renderer, DrawList& list);
  void AddFigure(const FigureRenderer& figure, float time, bool far, DrawList& list);
  void AddParticles(const World& world, DrawList& list);

  TextureCache& textures_;
  FigureMeshes figureMeshes_;
  // The view being collected: its camera and the sides of its frustum
  // (left, right, bottom, top, near), facing inwards.
  const Camera* camera_ = nullptr;
  Vec4 sides_[5];
  Vec3 eye_{0};
  Vec3 forward_{0, 0, 1};
  std::vector<FigurePart> parts_;
  std::vector<Particle> particles_;
  std::array<float, 32> layerCaps_{};
  float shadowReach_ = 0;
};

}  // namespace engine
