/*
 * Fires the helicopter's gun and rockets and lets each shot land after a flight time. OnFrame runs
 * down the reload timers, places the sight and fires while the HUD's flags are held. Aim casts a
 * ray at once and settles the point and object struck; a sequence then waits out the flight before
 * Land applies the push and reports the hit. WeaponsPivot is read by position: 0 is the gun, 1 and
 * 2 the rocket pods.
 */
#include "game/controls/HeliWeapons.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicles/HeliController.h"
#include "game/core/HitReaction.h"
#include "game/core/HeliFireButtons.h"
#include "game/fx/HeliShotFx.h"

namespace game {

using engine::Vec3;

ENGINE_REGISTER(HeliWeapons) {
  using Self = HeliWeapons;
  type.Field("WeaponsPivot", &Self::WeaponsPivot)
      .Field("Rockets", &Self::Rockets)
      .Field("Bullets", &Self::Bullets)
      .Field("RocketReloadTime", &Self::RocketReloadTime)
      .Field("_curRocketReload", &Self::_curRocketReload)
      .Field("BulletReloadTime", &Self::BulletReloadTime)
      .Field("_curBulletReload", &Self::_curBulletReload)
      .Field("_rightRocketSide", &Self::_rightRocketSide)
      .Field("_heli", &Self::_heli);
}

void HeliWeapons::OnCreate() {
  if (engine::Transform* parent = transform().parent()) _heli = &parent->object();
}

engine::HeliController* HeliWeapons::Controller() const {
  return _heli ? _heli->GetComponent<engine::HeliController>() : nullptr;
}

engine::SceneObject* HeliWeapons::Muzzle(size_t index) const {
  return index < WeaponsPivot.size() ? WeaponsPivot[index].Get() : nullptr;
}

HeliShotFx* HeliWeapons::Fx() const { return GetComponent<HeliShotFx>(); }

void HeliWeapons::OnFrame() {
  const float dt = engine::Time::deltaTime();
  // The timers run ahead of the early returns, so reloading goes on while nobody flies the
  // helicopter.
  if (_curBulletReload > 0) _curBulletReload -= dt;
  if (_curRocketReload > 0) _curRocketReload -= dt;
  // A paused game fires nothing, even with a button still held.
  if (engine::Time::timeScale() == 0) return;
  engine::HeliController* heli = Controller();
  const HeliFireButtons* buttons = HeliFireButtons::Current();
  const bool flown = heli && heli->controlsEnabled && buttons;
  PlaceSight(flown);
  if (!flown) return;
  if (buttons->BulletsHeld() && Bullets >= 1 && _curBulletReload <= 0) FireBullet();
  if (buttons->RocketsHeld() && Rockets >= 1 && _curRocketReload <= 0) FireRocket();
}

void HeliWeapons::FireBullet() {
  if (engine::SceneObject* gun = Muzzle(0)) {
    Aim(*gun, kBulletFlight, false);
    MuzzleFlash(*gun, 0.8f, 1.2f);
  }
  --Bullets;
  // Starts from the full time again, without carrying over any overrun: a reload of 0.1 s at 0.04
  // s a frame gives a shot every 0.12 s. The round is spent even when the muzzle is not set.
  _curBulletReload = BulletReloadTime;
}

void HeliWeapons::FireRocket() {
  if (engine::SceneObject* pod = Muzzle(_rightRocketSide ? 1 : 2)) {
    MuzzleFlash(*pod, 0.9f, 1.1f);
    _rightRocketSide = !_rightRocketSide;
    Aim(*pod, kRocketFlight, true);
  } else {
    // The side changes here too; otherwise a pod that is not set would be chosen every time and
    // the other would never get its turn.
    _rightRocketSide = !_rightRocketSide;
  }
  --Rockets;
  _curRocketReload = RocketReloadTime;
}

void HeliWeapons::PlaceSight(bool flown) {
  HeliShotFx* fx = Fx();
  engine::SceneObject* gun = Muzzle(0);
  if (!fx) return;
  if (!flown || !gun) return fx->ShowSight(false);
  const engine::Transform& t = gun->transform();
  // The same cast as in Aim, so the sight marks where a bullet fired now would land.
  auto hit = engine::Physics::RayCast(t.position(), t.forward(), engine::kInfiniteDistance, engine::kAllLayers,
                                      engine::QueryTriggers::Ignore);
  fx->ShowSight(true, hit ? hit->point : t.position() + t.forward() * kMissRange);
}

void HeliWeapons::Aim(engine::SceneObject& muzzle, float secondsPerUnit, bool rocket) {
  const engine::Transform& t = muzzle.transform();
  const Vec3 from = t.position();
  // Triggers are no targets: a shot goes through door zones and the rotor's disc.
  auto hit = engine::Physics::RayCast(from, t.forward(), engine::kInfiniteDistance, engine::kAllLayers,
                                      engine::QueryTriggers::Ignore);
  HeliShotFx* fx = Fx();
  // A miss only shows the flight; no sequence starts, so nothing is pushed and no rocket blast
  // follows.
  if (!hit || !hit->collider) {
    // Seen flying off into the distance, landing nowhere.
    if (fx) fx->Launch(rocket, from, from + t.forward() * kMissRange, secondsPerUnit * kMissRange);
    return;
  }
  engine::Ref<engine::SceneObject> target = &hit->collider->object();
  // At 0.01 seconds per unit, for example, a hit 50 units away lands after half a second. The
  // effect and the sequence get the same time, so the shot seen arrives together with its force.
  float seconds = secondsPerUnit * engine::math::Distance(from, hit->point);
  if (fx) fx->Launch(rocket, from, hit->point, seconds);
  StartSequence(rocket ? RocketFlight(hit->point, hit->normal, target, seconds)
                       : BulletFlight(hit->point, hit->normal, target, seconds));
}

void HeliWeapons::MuzzleFlash(engine::SceneObject& muzzle, float minPitch, float maxPitch) {
  if (auto* sound = muzzle.GetComponent<engine::AudioSource>()) {
    // A fresh pitch for each shot keeps rapid fire from sounding like one repeated sample.
    sound->pitch = engine::Random::Float(minPitch, maxPitch);
    sound->Play();
  }
  if (auto* flash = muzzle.GetComponent<engine::ParticleSystem>()) flash->Emit(1);
}

// The outcome was fixed at firing: a target that has moved on meanwhile is still pushed, while the
// landing effect shows at the old point.
engine::Sequence HeliWeapons::BulletFlight(Vec3 point, Vec3 normal, engine::Ref<engine::SceneObject> target,
                                           float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (HeliShotFx* fx = Fx()) fx->Land(false, point, normal);
  Land(target.Get(), point, kBulletPush);
}

engine::Sequence HeliWeapons::RocketFlight(Vec3 point, Vec3 normal, engine::Ref<engine::SceneObject> target,
                                           float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (HeliShotFx* fx = Fx()) fx->Land(true, point, normal);
  Land(target.Get(), point, kRocketPush);
  // Comes on top of the direct push, so a struck body within the radius gets both. Colliders
  // without a body are passed over.
  for (engine::Collider* near : engine::Physics::OverlapSphere(point, kBlastRadius, engine::kAllLayers))
    if (engine::RigidBody* body = near->attachedRigidbody())
      body->AddExplosionForce(kBlastForce, point, kBlastRadius, kBlastUplift);
}

void HeliWeapons::Land(engine::SceneObject* target, Vec3 point, float push) {
  if (!target) return;  // gone while the shot flew
  // The push follows the helicopter's heading at landing, not the muzzle's direction at firing.
  Vec3 force = _heli ? _heli->transform().forward() * push : Vec3(0);
  if (auto* body = target->GetComponentInParent<engine::RigidBody>()) body->AddForce(force, engine::ForceMode::Force);
  // Reported whether or not the target has a body to push, so fixed things can react as well.
  ReactToHit(*target, Hit{HitKind::HeliGun, point, force, 0});
}

}  // namespace game
