#pragma once
// The player character: health, fall damage, death and ragdoll, aiming,
// grabbing and dropping loose bodies, the selfie switch, and what happens
// when the character walks into the town's trigger volumes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/PlayerHealth.h"

namespace engine {
class Animator;
class Camera;
class CapsuleMover;
class FixedJoint;
class RigidBody;
class SceneObject;
class SpringJoint;
}  // namespace engine

namespace game {

class FirstPersonController;
class Grabber;
class Look;

class PlayerController : public engine::Behaviour, public PlayerHealth {
  ENGINE_CLASS(PlayerController, engine::Behaviour)

 public:
  bool IsAlive = true;
  bool IsAiming = false;
  int health = 100;
  engine::Ref<engine::Animator> anim;
  engine::Ref<Look> look;
  engine::Ref<engine::SceneObject> PlayerRagdoll;
  engine::Ref<engine::SceneObject> ragdollCam;
  engine::Ref<engine::RigidBody> PlayerRoot;
  engine::Ref<engine::RigidBody> grabBody;
  engine::Ref<engine::SceneObject> selfieVorn;
  engine::Ref<engine::SceneObject> armRig;
  engine::Ref<engine::Camera> fpsCam;
  engine::Ref<engine::Camera> selfieCam;
  engine::Ref<FirstPersonController> controller;
  engine::Ref<engine::CapsuleMover> charCtrl;
  float airTime = 0;
  engine::Ref<Grabber> gb;
  engine::Ref<engine::Animator> tpsAnim;
  engine::Vec3 force{0, 5, -5};
  bool scared = false;
  engine::Ref<engine::RigidBody> grabbedRB;
  engine::Ref<engine::SpringJoint> grabbedSpring;
  engine::Ref<engine::FixedJoint> grabbedfixedJoint;
  // The last blow, shot or blast that hurt, for the HUD's hit marker.
  engine::Vec3 lastHitFrom{0};
  int hitCount = 0;

  /// Takes `damage_` hit points and dies at 0 or less; ignored once dead.
  void TakeDamage(int damage_) override;
  /// TakeDamage from something at `from` (a blow, a shot, a blast), which the
  /// HUD marks at the edge of the screen.
  void TakeHit(int damage_, engine::Vec3 from);
  /// Takes the damage of a landing, but only under the normal gravity.
  void TakeFallDamage(int dmg);
  /// Three hit points back, never above 100.
  void Heal();
  /// The death: ragdoll, slow motion, the game-over screen and a restart 2 s later.
  void Die();
  /// Swaps the character for its ragdoll, launched by `force`.
  void SpawnRagdoll();
  /// Ends the fright of a jump scare.
  void BeBrave();
  /// Toggles aim mode: half sensitivity and the zoom crosshair.
  void Aim();
  /// Sets the animator bool "ShowFx" (the screen blur).
  void BlurCam(bool blur);
  /// Arm rig back to rest, field of view 60, aiming off.
  void ResetFov();
  /// Shows the full-body model and its camera in place of the arms and the view.
  void EnableSelfieMode(bool on);
  /// Whether blows and shots may land on the player: not once dead (the
  /// death screen is up) and not while the selfie camera is.
  bool CanBeAttacked() const { return IsAlive && !selfie_; }
  /// Grabs the loose body in view.
  void Grab();
  /// Lets go of the body held.
  void Drop();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Hold(engine::SceneObject& obj);
  void EnterCarDoor(engine::Collider& door);
  void LeaveCarDoor(engine::Collider& door);
  void Spooked(engine::Collider& trigger);

  bool holding_ = false;  // between Hold and Drop, even if the body held is destroyed
  bool selfie_ = false;   // the selfie camera is up
};

}  // namespace game
