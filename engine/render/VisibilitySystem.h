#pragma once
// Each frame, after the late-frame calls, finds which renderers the enabled
// cameras see (frustum and per-layer cull distance) and tells the components
// of a renderer's object when that changes. Geometry only: it works headless.
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class Camera;
class Renderer;

class VisibilitySystem final : public WorldSystem {
 public:
  /// The world's visibility, made (and owned by the world) on first use.
  static VisibilitySystem& Attach(World& world);
  static VisibilitySystem* Of(const World& world);
  ~VisibilitySystem() override;

  const std::vector<Camera*>& cameras() const { return cameras_; }
  /// Every enabled renderer on an active object (what may be drawn).
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Renderer& renderer);
  /// Stops watching a renderer; `tell` sends OnInvisible if it was visible.
  void Remove(Renderer& renderer, bool tell);

  void Render() override;
  void ObjectDeactivated(SceneObject& object) override;
  void ComponentDestroyed(Component& component) override;

 private:
  explicit VisibilitySystem(World& world);
  static void Tell(Renderer& renderer, bool visible);

  World& world_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
};

}  // namespace engine
