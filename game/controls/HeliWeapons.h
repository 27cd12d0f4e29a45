#pragma once
// The player's helicopter's machine gun and two rocket pods, fired while the
// HUD's helicopter fire buttons are held. A shot is an instant ray whose
// effect lands after a flight time that grows with the distance: a round
// pushes what it hits, a rocket pushes it harder and throws every body near
// the impact outwards. Nobody is hurt; the effect is physical alone, and
// what is seen of it (tracers, rockets, impacts, blasts, the sight) is the
// HeliShotFx beside this component.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace engine {
class HeliController;
class SceneObject;
}  // namespace engine

namespace game {

class HeliShotFx;

class HeliWeapons : public engine::Behaviour {
  ENGINE_CLASS(HeliWeapons, engine::Behaviour)

 public:
  /// Seconds of flight per unit of distance.
  static constexpr float kBulletFlight = 0.012f;
  static constexpr float kRocketFlight = 0.018f;
  /// Pushes along the helicopter's heading when a shot lands.
  static constexpr float kBulletPush = 300;
  static constexpr float kRocketPush = 600;
  /// The rocket's blast: strength, reach and upward lift.
  static constexpr float kBlastForce = 300;
  static constexpr float kBlastRadius = 10;
  static constexpr float kBlastUplift = 3;
  /// How far a shot that hits nothing is seen to fly.
  static constexpr float kMissRange = 200;

  /// Muzzles: 0 the machine gun, 1 the right rocket pod, 2 the left one.
  std::vector<engine::Ref<engine::SceneObject>> WeaponsPivot;
  int Rockets = 0;
  int Bullets = 0;
  float RocketReloadTime = 1;
  float _curRocketReload = 0;
  float BulletReloadTime = 0.1f;
  float _curBulletReload = 0;
  bool _rightRocketSide = false;
  engine::Ref<engine::SceneObject> _heli;

  /// A rocket is loaded and may leave at the next press.
  bool RocketReady() const { return Rockets >= 1 && _curRocketReload <= 0; }

  void OnFrame() override;

 protected:
  void OnCreate() override;

 private:
  engine::HeliController* Controller() const;
  engine::SceneObject* Muzzle(size_t index) const;
  HeliShotFx* Fx() const;
  /// The sight on where the machine gun points, while the helicopter is flown.
  void PlaceSight(bool flown);
  void FireBullet();
  void FireRocket();
  /// A ray along the muzzle's forward axis; starts the flight when it hits something.
  void Aim(engine::SceneObject& muzzle, float secondsPerUnit, bool rocket);
  static void MuzzleFlash(engine::SceneObject& muzzle, float minPitch, float maxPitch);
  engine::Sequence BulletFlight(engine::Vec3 point, engine::Vec3 normal, engine::Ref<engine::SceneObject> target,
                               float seconds);
  engine::Sequence RocketFlight(engine::Vec3 point, engine::Vec3 normal, engine::Ref<engine::SceneObject> target,
                                float seconds);
  /// Pushes the target along the heading and tells it it was hit.
  void Land(engine::SceneObject* target, engine::Vec3 point, float push);
};

}  // namespace game
