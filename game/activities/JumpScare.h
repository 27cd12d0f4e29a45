#pragma once
// A figure that roams the night: it waits at a random spot of its box and,
// once the player comes near, glides after the player within that box; when
// the player is in its "Spooky" trigger it jumps up 12 ahead of the player
// with a shriek, grown to fill the view, until it is sent back to roam.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

class JumpScare : public engine::Behaviour {
  ENGINE_CLASS(JumpScare, engine::Behaviour)

 public:
  /// x from boundXZ.x to .y, z from .z to .w.
  engine::Vec4 boundXZ{0};
  float yPos = 4;
  engine::Ref<engine::Animator> anim;
  /// It comes for a player this near (horizontally), at this speed, staying in its box.
  float huntRadius = 25;
  float huntSpeed = 3;
  float restAfterScare = 8;  // seconds it leaves the player be once sent back
  /// The figure's body, and how much larger it is while it strikes.
  engine::Ref<engine::SceneObject> figure;
  float strikeScale = 1;

  void Scare();
  /// Back under the night-only scenery, at a random spot of the box.
  void Reset();

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  /// A step toward the player, if near, kept inside the box at its height.
  void Hunt(float dt);
  void SetFigureScale(float scale);
  bool striking_ = false;
  float resting_ = 0;
};

}  // namespace game
