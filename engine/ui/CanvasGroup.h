#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies the colours of
// everything under it (nested groups multiply), `interactable` false stops
// the controls under it from reacting, and `blocksRaycasts` false lets
// pointers pass through to whatever lies below.
#include "engine/core/Component.h"

namespace engine {

/// What the groups above an element amount to.
struct CanvasGroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Behaviour {
  ENGINE_CLASS(CanvasGroup, Behaviour)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Starts afresh here instead of inheriting the groups above.
  bool ignoreParentGroups = false;

  /// Folds this group into the state inherited from above.
  CanvasGroupState Apply(CanvasGroupState inherited) const;
  /// The state of the enabled groups on an object and its ancestors.
  static CanvasGroupState StateOf(const SceneObject& object);
};

}  // namespace engine
