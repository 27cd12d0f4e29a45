#pragma once
// The hidden cassette: dropped into the television's trigger, it switches the
// television's picture on and counts as found.
#include "engine/core/Component.h"

namespace game {

class Secret : public engine::Behaviour {
  ENGINE_CLASS(Secret, engine::Behaviour)

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
