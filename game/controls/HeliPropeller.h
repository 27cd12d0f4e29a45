#pragma once
// One of the helicopter's rotors. It turns its blades with the engine's
// power and fades in the blur disc; blades that strike something solid with
// the engine running fling it aside, knock the helicopter round and bleed the
// engine's power. A main rotor that keeps touching something solid for more
// than 3 s while the player has this helicopter tears off and explodes.
#include "engine/core/Component.h"

namespace engine {
class Collider;
class HeliController;
class SceneObject;
}  // namespace engine

namespace game {

/// Which rotor a propeller is (the component's own `Type()` is the engine's type lookup).
enum class HeliPropellerType { MainRotor = 0, TailRotor = 1 };

class HeliPropeller : public engine::Behaviour {
  ENGINE_CLASS(HeliPropeller, engine::Behaviour)

 public:
  /// Seconds of contact after which the main rotor explodes.
  static constexpr float kExplodeAfter = 3;
  /// Power fraction from which the blades hit what they touch.
  static constexpr float kHitPower = 0.3f;
  /// Below this power fraction the hit particles stop.
  static constexpr float kParticlePower = 0.5f;
  /// Damage the player takes when the rotor explodes.
  static constexpr int kCrashDamage = 50;

  HeliPropellerType RotorType = HeliPropellerType::MainRotor;
  engine::Ref<engine::SceneObject> HeliBlades;
  engine::Ref<engine::SceneObject> HitParticles;
  engine::Ref<engine::SceneObject> BladesBlur;
  float _hitForce = 0;
  float _heliEngineForceValue = 0;
  bool _hit = false;
  bool crashed = false;
  engine::Ref<engine::SceneObject> _heli;
  float dmg = 0;

  void OnPhysicsStep() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionStay(const engine::Collision& collision) override;

 protected:
  void OnCreate() override;

 private:
  engine::HeliController* Controller() const;
  /// The helicopter's own parts never count as something struck.
  bool IsOwnPart(const engine::Collider& other) const;
  void Strike(engine::Collider& other);
  void CountContact();
  void SpinBlades(float step);
  void FadeBlur();
  void PlayHitParticles(bool play);
  void Explode();
};

}  // namespace game
