#pragma once
// The player character: health, death, aiming and grabbing. So far only what
// the world manager reaches: grabbing, the view reset and the screen blur.
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

class Look;

class PlayerController : public engine::Behaviour {
  ENGINE_CLASS(PlayerController, engine::Behaviour)

 public:
  bool IsAiming = false;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Look> look;
  engine::Ref<engine::SceneObject> armRig;
  engine::Ref<engine::Camera> fpsCam;

  /// Sets the animator bool "ShowFx" (the screen blur).
  void BlurCam(bool blur);
  /// Arm rig back to rest, field of view 60, aiming off.
  void ResetFov();
  /// Grabs the loose body in view.
  void Grab();
  /// Lets go of the body held.
  void Drop();

 protected:
  void OnCreate() override;
};

}  // namespace game
