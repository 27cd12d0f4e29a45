#pragma once
// Makes letting go of a held body a throw: whichever way it is released (the
// grab button, F, or the fire control, which throws instead of striking while
// something is held), the body flies off along the view at `throwSpeed`, a
// little upwards. Looking steeply down sets it down instead. Sits on the
// player's object beside the player controller.
#include "engine/core/Component.h"

namespace engine {
class RigidBody;
}  // namespace engine

namespace game {

class PlayerController;

class Thrower : public engine::Behaviour {
  ENGINE_CLASS(Thrower, engine::Behaviour)

 public:
  float throwSpeed = 16;   // metres a second along the view
  float lift = 2.5f;       // metres a second upwards on top
  float setDownPitch = 50; // looking further down than this, in degrees, only lets go

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Launch(engine::RigidBody& body) const;
  bool FirePressed() const;

  engine::Ref<PlayerController> player_;
  engine::Ref<engine::RigidBody> held_;  // what the player held last frame
  bool firePressed_ = false;
};

}  // namespace game
