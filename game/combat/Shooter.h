#pragma once
// The player's weapon handler on the first-person camera: it holds the
// weapons and switches between them, turns the held fire button into shots at
// the weapon's rate, resolves each shot with one ray from the camera by the
// tag of what it hits, and adds the per-shot view effects (a short kick of the
// field of view and a recoil of the view).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class SceneObject;
struct RaycastHit;
}  // namespace engine

namespace game {

class Look;
class Rocket;
class TouchControls;
class Weapon;

class Shooter : public engine::Behaviour {
  ENGINE_CLASS(Shooter, engine::Behaviour)

 public:
  static constexpr float kReady = 20;  // the timer value that fires at once
  static constexpr float kRestFOV = 60;
  static constexpr int kPellets = 8;          // a shotgun shot: one straight, the rest spread
  static constexpr float kPelletSpread = 0.06f;  // the spread's radius per metre flown

  engine::Ref<engine::Camera> cam;
  float tarFOV = kRestFOV;
  float timer = kReady;  // since the last shot while the trigger is held
  engine::Ref<Look> look;
  engine::Ref<TouchControls> Firetouch;
  std::vector<engine::Ref<Weapon>> Guns;  // switching order; 0 is the bare hands
  engine::Ref<Weapon> CurrentGun;
  int currGunId = 0;
  int totalGrenades = 0;  // the grenade weapon's reserve, as last seen
  engine::Ref<Rocket> rocket;  // the launcher's own rocket, hidden until fired
  int layers = -5;  // what the shot ray hits: all but "Ignore Raycast" unless set

  /// Selects the next (true) or previous (false) unlocked weapon, wrapping round.
  void SwitchWeapon(bool next);
  /// Fire control: shots at the weapon's rate while the fire button is held.
  void Gun();
  /// Eases the camera's field of view toward tarFOV.
  void LerpFOV();
  /// One shot of the current weapon.
  void Shoot();
  /// Places a bullet hole at a ray hit, on the thing hit.
  void MakeBulletMark(const engine::RaycastHit& hit);
  /// The field-of-view kick of one shot.
  engine::Sequence SetFOV();
  void ResetTimer();
  void SetEndRecoil();

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void ResolveHit(const engine::RaycastHit& hit, Weapon& gun, engine::Vec3 camForward);
  void HitPerson(const engine::RaycastHit& hit, Weapon& gun, engine::Vec3 camForward);
  void HitBody(const engine::RaycastHit& hit, Weapon& gun, engine::Vec3 camForward);
  void HitProp(const engine::RaycastHit& hit, Weapon& gun, engine::Vec3 camForward);
  void FireRocket(Weapon& gun);
  void FirePellets(Weapon& gun, const engine::Transform& view);
  float RayLength(const Weapon& gun) const;
  engine::Transform& CamTransform() const;
};

}  // namespace game
