/*
 * Combines the canvas groups along an element's chain of parents into one state, by folding them
 * from the outermost group inwards. Order matters because a group with ignoreParentGroups throws
 * away what was folded before it.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup) {
  type.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroupState CanvasGroup::Apply(CanvasGroupState inherited) const {
  // With 0.5 inherited and an own alpha of 0.5 the result is 0.25, or 0.5 when the parents are
  // ignored. Both flags start again at true as well.
  if (ignoreParentGroups) inherited = CanvasGroupState{};
  return {inherited.alpha * math::Clamp01(alpha), inherited.interactable && interactable,
          inherited.blocksRaycasts && blocksRaycasts};
}

CanvasGroupState CanvasGroup::StateOf(const SceneObject& object) {
  // Gather the groups from the top down, then fold them in that order.
  std::vector<const CanvasGroup*> groups;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    std::vector<CanvasGroup*> here = t->object().GetComponents<CanvasGroup>();
    // Groups on one object are gathered backwards because the fold below reverses the whole list,
    // which puts them back in component order.
    for (auto it = here.rbegin(); it != here.rend(); ++it)
      if ((*it)->enabled()) groups.push_back(*it);
  }
  CanvasGroupState state;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) state = (*it)->Apply(state);
  return state;
}

}  // namespace engine
