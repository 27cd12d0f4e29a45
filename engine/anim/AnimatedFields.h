#pragma once
// Writes the fields an animator's clips drive: each layer's curves, blended
// across a cross-fade and over the layers below by the layer's weight. Where a
// state does not drive a field, the layers below show through, or else the
// field's own value from before the animation took it over; when no state
// drives it any more, it gets that value back.
#include <vector>

#include "engine/anim/AnimatorLayerState.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class SceneObject;
struct FieldInfo;

class AnimatedFields {
 public:
  /// Forgets the fields found for an earlier controller.
  void Reset(const AnimatorController* controller);
  /// Evaluates every layer at its present time and writes the result.
  void Apply(SceneObject& object, const AnimatorController& controller, const std::vector<AnimatorLayerState>& layers);

 private:
  /// A bone's own fields are written straight, not through the reflected setter.
  enum class Direct { None, Position, Angles };
  struct Target {
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    Direct direct = Direct::None;
    bool reported = false;  // a missing target is told once
    bool driven = false;    // written last frame
    Vec4 rest{0};           // its value before the animation took it over
  };
  struct Slot {
    Vec4 value{0};
    bool set = false;
  };

  static void Evaluate(const AnimatorLayer& layer, int state, double time, std::vector<Slot>& out);
  void BlendLayer(SceneObject& object, const AnimatorController& controller, const AnimatorLayer& layer,
                  const AnimatorLayerState& ls, float weight);
  bool Resolve(SceneObject& object, const AnimatorBinding& binding, Target& target);
  void Write(const AnimatorBinding& binding, Target& target, Vec4 value);
  static Vec4 Read(const Target& target);

  std::vector<Target> targets_;
  std::vector<Slot> result_, from_, to_;
};

}  // namespace engine
