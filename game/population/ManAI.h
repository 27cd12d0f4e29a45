#pragma once
// A person of the town. So far only the scare that the world manager sends.
#include "engine/core/Component.h"

namespace game {

class ManAI : public engine::Behaviour {
  ENGINE_CLASS(ManAI, engine::Behaviour)

 public:
  /// Makes the person run for its life; true if it was running already.
  bool GetScared();
};

}  // namespace game
