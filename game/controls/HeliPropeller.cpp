/*
 * Turns what a rotor touches into knocks, lost engine power and, for a main rotor, its
 * destruction. The trigger callbacks set _hit, _hitForce and dmg; the physics step spends the
 * first two on the helicopter's controller and then turns the blades and fades the disc. The power
 * fraction is refreshed only in that step, so the callbacks work with the value it last stored.
 * The controller is reached through the parent found at creation, and once crashed is set the
 * trigger callbacks return at once.
 */
#include "game/controls/HeliPropeller.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicles/HeliController.h"
#include "game/controls/HeliSounds.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerHealth.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"

namespace engine {
template <>
struct EnumNames<game::HeliPropellerType> {
  static constexpr bool defined = true;
  // In the order of the enum's values, 0 and 1; a new rotor type needs its name at the matching
  // place.
  static constexpr const char* names[] = {"MainRotor", "TailRotor"};
};
}  // namespace engine

namespace game {

using engine::Vec3;

namespace {
constexpr float kKnockDecay = 6;          // knock strength lost per second
constexpr float kUnmovableKnock = 10;     // knock from something without a body
constexpr float kBleedFloor = 0.75f;      // power share the bleed stops at
constexpr float kBleedRate = 0.6f;        // shares of the maximum per second
constexpr float kFlingForce = 100;        // push on a struck body at full power
constexpr float kMainRotorSpeed = 600;    // degrees per second at full power
constexpr float kTailRotorSpeed = 1000;
constexpr float kBlurFade = 0.2f;         // the disc shows from this power up
}  // namespace

ENGINE_REGISTER(HeliPropeller) {
  using Self = HeliPropeller;
  type.Field("RotorType", &Self::RotorType)
      .Field("HeliBlades", &Self::HeliBlades)
      .Field("HitParticles", &Self::HitParticles)
      .Field("BladesBlur", &Self::BladesBlur)
      .Field("_hitForce", &Self::_hitForce)
      .Field("_heliEngineForceValue", &Self::_heliEngineForceValue)
      .Field("_hit", &Self::_hit)
      .Field("crashed", &Self::crashed)
      .Field("_heli", &Self::_heli)
      .Field("dmg", &Self::dmg);
}

// The parent is kept as a reference because Explode detaches the rotor, after which
// transform().parent() no longer leads to the helicopter.
void HeliPropeller::OnCreate() {
  if (engine::Transform* parent = transform().parent()) _heli = &parent->object();
}

engine::HeliController* HeliPropeller::Controller() const {
  return _heli ? _heli->GetComponent<engine::HeliController>() : nullptr;
}

// Walks from the collider up to the root and looks for the helicopter on the way, so a part counts
// however deep it sits. Without a helicopter nothing is its own.
bool HeliPropeller::IsOwnPart(const engine::Collider& other) const {
  if (!_heli) return false;
  for (const engine::Transform* t = &other.transform(); t; t = t->parent())
    if (&t->object() == _heli.Get()) return true;
  return false;
}

void HeliPropeller::OnPhysicsStep() {
  engine::HeliController* heli = Controller();
  if (!heli) return;
  const float step = engine::Time::fixedDeltaTime();
  _heliEngineForceValue = heli->PowerFraction();
  // A knock of 10 loses 6 a second, so once contact ends it fades in about 1.7 seconds. The last
  // step may leave it just below zero, which counts as none.
  if (_hitForce > 0) {
    heli->AddTurnImpulse(_hitForce);
    _hitForce -= kKnockDecay * step;
  }
  // Only power above three quarters of the maximum bleeds. From full power, with nothing else
  // changing it, the quarter above the floor is gone in about 0.4 seconds (0.25 / 0.6).
  if (_hit && heli->engineForce > kBleedFloor * heli->maxEngineForce)
    heli->engineForce -= kBleedRate * heli->maxEngineForce * step;
  SpinBlades(step);
  FadeBlur();
}

void HeliPropeller::SpinBlades(float step) {
  if (!HeliBlades) return;
  engine::Transform& blades = HeliBlades->transform();
  if (RotorType == HeliPropellerType::MainRotor)
    blades.Rotate(engine::math::kUp, kMainRotorSpeed * _heliEngineForceValue * step, engine::Space::Self);
  else
    blades.Rotate(engine::math::kForward, kTailRotorSpeed * _heliEngineForceValue * step, engine::Space::Self);
}

void HeliPropeller::FadeBlur() {
  if (!BladesBlur) return;
  // Alpha is the power less 0.2: 0.8 at full power, 0.3 at half and 0 at 0.2.
  if (auto* disc = BladesBlur->GetComponent<engine::MeshRenderer>())
    disc->material().SetColor("_Color", engine::Color{1, 1, 1, _heliEngineForceValue - kBlurFade});
}

void HeliPropeller::PlayHitParticles(bool play) {
  auto* ps = HitParticles ? HitParticles->GetComponent<engine::ParticleSystem>() : nullptr;
  if (!ps) return;
  // Contact calls this step after step, so an effect that is already emitting is left to run on.
  if (play && !ps->isEmitting()) ps->Play();
  if (!play) ps->Stop();
}

// Raises bladesHitting at the moment of entry; OnTriggerExit lowers it, and the stay callback
// leaves it alone.
void HeliPropeller::OnTriggerEnter(engine::Collider& other) {
  if (crashed || IsOwnPart(other)) return;
  if (!other.isTrigger && _heliEngineForceValue > kHitPower)
    if (engine::HeliController* heli = Controller()) heli->bladesHitting = true;
}

void HeliPropeller::OnTriggerStay(engine::Collider& other) {
  if (crashed || IsOwnPart(other)) return;
  // Zones (doors, interiors, break zones) are nothing a rotor can touch.
  if (other.isTrigger) return;
  if (_heliEngineForceValue > kHitPower) Strike(other);
  // Has to follow Strike: at a power of 0.4 the strike still knocks and pushes, but the particles
  // it has just started are stopped again.
  if (_heliEngineForceValue < kParticlePower) PlayHitParticles(false);
  if (RotorType == HeliPropellerType::MainRotor) CountContact();
}

void HeliPropeller::Strike(engine::Collider& other) {
  _hit = true;
  // A trigger has no contact points: the sparks fly where the disc meets the thing struck.
  if (HitParticles) HitParticles->transform().SetPosition(other.ClosestPoint(transform().position()));
  PlayHitParticles(true);
  engine::RigidBody* body = other.attachedRigidbody();
  if (!body) {
    // Set anew on each striking contact step, so the knock holds near 10 while the blades touch
    // and fades only afterwards.
    _hitForce = kUnmovableKnock;
    return;
  }
  if (body->mass < kUnmovableKnock) _hitForce = body->mass;  // heavier things keep the last knock
  // At half power this is 50, applied once against the rotor's right axis and once upwards.
  const float push = _heliEngineForceValue * kFlingForce;
  body->AddForce(-transform().right() * push, engine::ForceMode::Force);
  body->AddForce(engine::math::kUp * push, engine::ForceMode::Force);
}

// dmg is contact time in seconds, and it counts at any power. It also grows while the player does
// not have this helicopter; if they take it over with more than 3 seconds counted, the next
// contact step sets off the explosion.
void HeliPropeller::CountContact() {
  dmg += engine::Time::fixedDeltaTime();
  GameManager* gm = GameManager::Instance.Get();
  if (dmg > kExplodeAfter && !crashed && gm && gm->heliToDrive && gm->heliToDrive.Get() == Controller()) Explode();
}

void HeliPropeller::OnTriggerExit(engine::Collider& other) {
  if (crashed || other.isTrigger || IsOwnPart(other)) return;
  if (engine::HeliController* heli = Controller()) heli->bladesHitting = false;
  _hit = false;
  PlayHitParticles(false);
  if (RotorType == HeliPropellerType::MainRotor) dmg = 0;
}

void HeliPropeller::OnCollisionStay(const engine::Collision& collision) {
  if (HitParticles && !collision.contacts.empty()) HitParticles->transform().SetPosition(collision.contacts.front().point);
}

void HeliPropeller::Explode() {
  if (auto* body = GetComponent<engine::RigidBody>()) body->isKinematic = false;
  // As triggers the colliders would let the loose rotor fall through the ground; solid, they make
  // it land.
  for (auto* box : object().GetComponents<engine::Collider>()) box->isTrigger = false;
  if (BladesBlur) BladesBlur->SetActive(false);
  const Vec3 where = transform().position();
  if (FxManager::Instance) FxManager::Instance->PlayExplposionPs(where);
  if (AudioManager::Instance) AudioManager::Instance->PlayGrenadeSound();
  if (engine::HeliController* heli = Controller()) heli->SetEnabled(false);
  if (_heli)
    for (auto* sounds : _heli->GetComponentsInChildren<HeliSounds>(true)) sounds->SetEnabled(false);
  transform().SetParent(nullptr, true);  // it falls as a loose body
  SetEnabled(false);
  // Set before the pilot is hurt, so whatever the damage leads to finds the rotor already crashed
  // and no later contact explodes it twice.
  crashed = true;
  if (PlayerHealth* pilot = PlayerHealth::Current()) pilot->TakeDamage(kCrashDamage);
}

}  // namespace game
