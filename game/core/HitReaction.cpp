/*
 * Finds the reacting components of a hit object by a run-time cast, because HitReaction is an
 * interface outside the engine's component classes.
 */
#include "game/core/HitReaction.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace game {

bool ReactToHit(engine::SceneObject& target, const Hit& hit) {
  bool reacted = false;
  for (engine::Component* c : target.GetComponents<engine::Component>())
    if (auto* reaction = dynamic_cast<HitReaction*>(c)) {
      reaction->OnHit(hit);
      reacted = true;
    }
  return reacted;
}

}  // namespace game
