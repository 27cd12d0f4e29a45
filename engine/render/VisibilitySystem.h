#pragma once
// Each frame, after the late-frame calls, finds which renderers the enabled
// cameras see (frustum and per-layer cull distance) and tells the components
// of a renderer's object when that changes. Geometry only: it works headless.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Camera.h"

namespace engine {

class World;
class Renderer;
class Transform;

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
  void LayerChanged(SceneObject& object) override;
  void ComponentDestroyed(Component& component) override;

 private:
  explicit VisibilitySystem(World& world);
  static void Tell(Renderer& renderer, bool visible);

  // Renderers whose bounds stood still for a while wait in a grid of cells on
  // the ground: a cell no camera may see is passed over whole (its renderers
  // all unseen), and a renderer leaves it as soon as a transform it follows
  // changes (Transform::Watch).
  struct Cell {
    Bounds box;  // holds every member's bounds
    std::vector<Renderer*> members;
    bool seen = false;  // some camera might see it at the last render
  };
  /// A camera's frustum and how far it sees each layer.
  struct View {
    ViewVolume volume;
    std::array<float, 32> reach{};
    bool Same(const View& other) const;
  };
  /// Whether a camera sees the renderer; notes it in `changed` when that changed.
  static void Check(Renderer& renderer, const std::vector<ViewVolume>& live, std::vector<Ref<Renderer>>& changed);
  void Settle(Renderer& renderer);
  void Unsettle(Renderer& renderer);
  void Forget(Renderer& renderer);
  static void TransformMoved(Transform& moved);

  World& world_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> moving_;  // the listed renderers not in the grid
  std::unordered_map<int64_t, Cell> cells_;
  std::unordered_map<const Transform*, std::vector<Renderer*>> watched_;  // ... by what they follow
  std::vector<Renderer*> leaving_;  // in the grid, with bounds found changed
  std::vector<View> lastViews_;      // of the enabled cameras at the last render
};

}  // namespace engine
