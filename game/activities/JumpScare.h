#pragma once
// A figure that roams the night: it waits at a random spot of its box, and
// when the player walks into its "Spooky" trigger it jumps up 12 ahead of the
// player with a shriek, until it is sent back to roam.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class JumpScare : public engine::Behaviour {
  ENGINE_CLASS(JumpScare, engine::Behaviour)

 public:
  /// x from boundXZ.x to .y, z from .z to .w.
  engine::Vec4 boundXZ{0};
  float yPos = 4;
  engine::Ref<engine::Animator> anim;

  void Scare();
  /// Back under the night-only scenery, at a random spot of the box.
  void Reset();

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace game
