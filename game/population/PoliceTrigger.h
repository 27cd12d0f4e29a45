#pragma once
// The proximity trigger of a person: the player stepping in starts the
// person's blows, stepping out stops them.
#include "engine/core/Component.h"

namespace game {

class ManAI;

class PoliceTrigger : public engine::Behaviour {
  ENGINE_CLASS(PoliceTrigger, engine::Behaviour)

 public:
  engine::Ref<ManAI> man;  // the person this trigger belongs to

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void OnCreate() override;
};

}  // namespace game
