/*
 * Turns the helicopter's solid contacts and trigger entries into one decision, made from the tag
 * of what was touched or of its parent, and hands the object to the GameManager to break. Without
 * a GameManager a touch does nothing.
 */
#include "game/core/HeliHooks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"

namespace game {

ENGINE_REGISTER(HeliHooks) {}

void HeliHooks::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) Break(*collision.collider);
}

void HeliHooks::OnTriggerEnter(engine::Collider& other) { Break(other); }

void HeliHooks::Break(engine::Collider& other) {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  engine::SceneObject& hit = other.object();
  engine::Transform* parent = other.transform().parent();
  // A fence is tagged on the touched object itself, a tree on the parent of the touched part, so
  // the parent is what gets felled.
  if (hit.tag == tags::kFence)
    gm->BreakFence(&hit);
  else if (parent && parent->object().tag == tags::kTree)
    gm->BreakTree(&parent->object());
}

}  // namespace game
