#pragma once
// Engine services (physics, animation, rendering, ...) plug into the frame loop
// through this interface without the core knowing them.
namespace engine {

class SceneObject;
class Component;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// Start of the frame, before any game code (input, scene loading).
  virtual void BeginFrame(float /*unscaledDelta*/) {}
  /// One physics step: simulate, then deliver trigger and collision calls.
  virtual void PhysicsStep(float /*step*/) {}
  /// After the timed sequences: animators advance and fire their events.
  virtual void Animate(float /*delta*/) {}
  /// After the late-frame calls: visibility, drawing.
  virtual void Render() {}
  /// After deferred destruction.
  virtual void EndFrame() {}
  /// An object went inactive in the hierarchy (contacts are forgotten here).
  virtual void ObjectDeactivated(SceneObject&) {}
  /// An object's layer changed.
  virtual void LayerChanged(SceneObject&) {}
  /// A component is about to be destroyed.
  virtual void ComponentDestroyed(Component&) {}
};

}  // namespace engine
