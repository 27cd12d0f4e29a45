#pragma once
// One item the player can hold in the first-person view: the bare hands, a
// firearm, a throwable or the rocket launcher. It keeps its tuning, its
// magazine and reserve, plays its shot and reload effects, lands the delayed
// hit of a slap and throws grenades. The weapon handler decides when it fires.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
class Animator;
class AudioClip;
class ParticleSystem;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class ManAI;

enum class WeaponType { Rifle = 0, ShotGun = 1, Hand = 2, Pistol = 3, Grenade = 4, launcher = 5 };

class Weapon : public engine::Behaviour {
  ENGINE_CLASS(Weapon, engine::Behaviour)

 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  using Ps = engine::Ref<engine::ParticleSystem>;
  using Obj = engine::Ref<engine::SceneObject>;

  /// The most rounds a weapon holds, reserve and magazine together; more
  /// (bought, or read from a save) is capped here, never wrapped.
  static constexpr int kMaxRounds = 99999;
  /// The count capped to 0 .. kMaxRounds.
  static int CappedRounds(long long rounds);

  WeaponType type = WeaponType::Rifle;
  bool IsLocked = false;  // not bought yet: the handler skips it
  Ps shell;
  Ps smoke;
  Obj muzzle;       // without one: no flash, smoke or shot sound
  Obj fakeGrenade;  // the grenade in the hand; for the hands, where a slap bleeds
  Obj fakeRocket;   // the rocket resting on the launcher
  float timeGap = 0.1f;  // between shots; also the launcher's reload delay
  float explosionDelay = 2;
  float recoil = 0;  // degrees the view kicks up per shot
  float shootFOV = 70;
  int gunDamage = 20;
  int damageForce = 100;
  int range = 100;
  int throwPow = 10;  // above 10: snowballs, never running out
  int loadedBullets = 0;
  int magSize = 6;
  int ammo = 100;     // reserve outside the magazine
  int shopAmmo = 0;   // per purchase; 0 never empties the magazine
  bool CanShoot = false;
  Clip bang;
  Clip reload;
  Obj icon;
  engine::Ref<engine::Animator> anim;
  bool hitThisTime = false;  // a slap waits for its strike to land
  engine::Ref<ManAI> man;
  engine::Ref<engine::RigidBody> rb;

  /// Fills the magazine from the reserve; bullets still loaded are lost.
  void LoadMagazine();
  /// Starts a reload, unless the reserve is empty.
  void Reload();
  /// Shows the ammunition count on the HUD ("∞" for the hands and snowballs).
  void UpdateBulletCounter();
  /// The shot's animation, flash, smoke, sound and the bullet it uses.
  void ShootGunFx();
  /// Shows the muzzle flash for 0.05 s.
  void Muzzle();
  void ResetMuzzle();
  /// Keeps a slap's target until the strike lands.
  void BulletHitTheMan(bool hit, engine::Ref<ManAI> man_);
  void BulletHitTheMan(bool hit, engine::Ref<engine::RigidBody> rb_);
  /// Either form of BulletHitTheMan, for calls by name (a person or a body).
  void BulletHitTheTarget(bool hit, engine::Ref<engine::Component> target);
  /// Lands the pending slap (called by the strike animation).
  void PlayShot();
  void PlayReload();
  void DropShell();
  /// Throws the real grenade; pushing the stick forward throws up to twice as fast.
  void SpawnGrenade();
  /// Loads and shows the grenade in the hand.
  void ShowHandGrenade();
  void HideHandGrenade(bool hide);
  /// True once the weapon's first activation has run (and its double load with it).
  bool HasStarted() const { return started_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

 private:
  void ReadGrenadeReserve();
  bool started_ = false;
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::WeaponType> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Rifle", "ShotGun", "Hand", "Pistol", "Grenade", "launcher"};
};
}  // namespace engine
