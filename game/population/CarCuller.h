#pragma once
// The stand-in of a parked vehicle: a cheap object with a renderer that
// follows the vehicle and switches it off while it is far from the player or
// out of every camera's view, so that a parked car costs nothing until it is
// seen nearby. The car the player is at or in never vanishes for leaving the
// view, nor does the cart close by.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class CarCuller : public engine::Behaviour {
  ENGINE_CLASS(CarCuller, engine::Behaviour)

 public:
  /// The cart keeps its proxy in view within this distance of the player.
  static constexpr float kCartKeepDistance = 25;

  engine::Ref<engine::SceneObject> car;  // the vehicle followed and switched
  bool InView = false;                   // a camera sees the proxy
  bool IsCart = false;

  /// Follows the vehicle, then CheckDistance; every 0.1 s.
  void SetPos();
  /// Switches the vehicle by its distance from the player and the view.
  void CheckDistance();

  void OnVisible() override;
  void OnInvisible() override;

 protected:
  void OnStart() override;

 private:
  void Follow();
  float FromPlayer() const;
  bool IsCarAtHand() const;
};

}  // namespace game
