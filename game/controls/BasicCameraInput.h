#pragma once
// Feeds the chase camera its look input. So far only the look-back state.
#include "engine/core/Component.h"

namespace game {

class BasicCameraInput : public engine::Behaviour {
  ENGINE_CLASS(BasicCameraInput, engine::Behaviour)

 public:
  float lookRot = 0;  // -1 while looking back

  /// Looks back (true) or ahead again (false).
  void SetLookRotation(bool lookBack);
};

}  // namespace game
