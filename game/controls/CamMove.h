#pragma once
// A camera that the "Horizontal" axis turns and the "Vertical" axis pushes along its view.
#include "engine/core/Component.h"

namespace game {

class CamMove : public engine::Behaviour {
  ENGINE_CLASS(CamMove, engine::Behaviour)

 public:
  static constexpr float kTurnRate = 60;  // degrees per second at full input
  static constexpr float kSpeed = 5;      // units per second at full input

 protected:
  void OnFrame() override;
};

}  // namespace game
