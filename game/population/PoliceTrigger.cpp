#include "game/population/PoliceTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/population/ManAI.h"

namespace game {

ENGINE_REGISTER(PoliceTrigger) { type.Field("man", &PoliceTrigger::man); }

void PoliceTrigger::OnCreate() {
  if (engine::Transform* parent = transform().parent()) man = parent->object().GetComponent<ManAI>();
}

void PoliceTrigger::OnTriggerEnter(engine::Collider& other) {
  if (man && other.CompareTag("Player")) man->StartHitting();
}

void PoliceTrigger::OnTriggerExit(engine::Collider& other) {
  if (man && other.CompareTag("Player")) man->StopHitting();
}

}  // namespace game
