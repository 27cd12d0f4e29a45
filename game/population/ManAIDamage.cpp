// A person hurt: the first-hit reaction, blows on the player, props and cars
// that hit the person, and death into the ragdoll.
#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeInfo.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/ComponentByName.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/economy/ProgressManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/Culler.h"
#include "game/population/ManAI.h"
#include "game/population/PoliceTrigger.h"

namespace game {
namespace {

using engine::Vec3;

constexpr int kNeverHurt = 100;
constexpr float kPoliceIgnoreCarSpeed = 2;
constexpr float kPropPush = 350;
constexpr int kPropDamage = 10;
// A loose object hurts only when it comes at the person at least this fast.
// Throws leave the hand at 16 m/s and blasts fling props at 30 m/s, and even a
// crate tossed at walking pace still hurts; a prop lying still, or one nudged
// by a passer-by, comes at the person well below this.
constexpr float kPropHurtSpeed = 1;
constexpr float kDestroyDelay = 10;
constexpr float kDespawnPeriod = 3;

void PlayGlobal(std::shared_ptr<engine::AudioClip> AudioManager::*clip) {
  if (AudioManager* audio = AudioManager::Instance) audio->PlayGlobalAudio(audio->*clip);
}

}  // namespace

void ManAI::TakeDamage(int damage_, Vec3 force, bool headHit) {
  if (IsAlive && engine::Random::Int(0, 99) < 30) SetRandomTarget();
  if (!IsPolice) {
    if (health == kNeverHurt) FirstHitReaction();
    Scream();
    if (AgentReady() && agent->isStopped()) agent->SetStopped(false);
  }
  CanGreet = false;
  CancelInvoke("GetObjectInView");
  // Negative damage heals nobody; the health saturates rather than wraps.
  health = static_cast<int>(std::max<long long>(0LL + health - std::max(damage_, 0), std::numeric_limits<int>::min()));
  if (health <= 0) Die(force, true, headHit);
}

void ManAI::FirstHitReaction() {
  // Out of 100 draws, 0 to 14 duck (15), 15 to 59 run (45) and 60 to 99 turn on the player (40).
  int draw = engine::Random::Int(0, 99);
  if (draw < 15)
    Duck();
  else if (draw < 60)
    RunForLife();
  else
    GoAfterPlayer();
}

void ManAI::Die(Vec3 hitForce, bool callPolice, bool headHit) {
  if (!IsAlive) return;
  IsAlive = false;
  object().tag = tags::kNPC;  // a body now, no longer found among the living
  if (anim) anim->SetEnabled(false);
  if (agent) agent->SetEnabled(false);
  if (collider) collider->SetEnabled(false);
  if (hitTrigger) hitTrigger->SetActive(false);

  SetBodies(true);
  if (rig) rig->SetActive(true);
  if (!bodies.empty() && bodies[0]) bodies[0]->AddForce(hitForce, engine::ForceMode::Impulse);

  CancelInvoke();
  Invoke("EnableDestroy", kDestroyDelay);
  Scream();

  if (IsPolice) {
    if (popoTrigger) popoTrigger->object().SetActive(false);
    if (AIManager::Instance) AIManager::Instance->SubtractPolice();
    DeMuzzle();
  } else if (callPolice && !IsChasingPlayer && GameManager::Instance) {
    GameManager::Instance->WantedLevelUp();
  }

  if (GameManager::Instance) GameManager::Instance->SpawnCash(transform().position() + Vec3(0, 1, 0));
  if (FxManager::Instance && !bodies.empty() && bodies[0])
    FxManager::Instance->PlayBloodPs(bodies[0]->transform().position());
  if (callPolice) {
    if (GameHud* hud = GameHud::Current()) hud->ShowActionMessage(headHit);
    if (ProgressManager::Instance && ProgressManager::Instance->SMKs && FxManager::Instance)
      FxManager::Instance->SloMoShort(0.2f, 0.3f);
  }
  RemoveFromAiList();
}

void ManAI::SetBodies(bool activate) {
  for (const auto& body : bodies) {
    if (!body) continue;
    body->isKinematic = !activate;
    body->detectCollisions = activate;
    // A body lying in the street is no longer a person to shots and scares.
    if (activate) body->object().tag = tags::kNPC;
  }
}

void ManAI::RemoveFromAiList() {
  AIManager* manager = AIManager::Instance;
  if (!manager) return;
  manager->Forget(object(), IsIdle ? manager->idlePeople : IsShopkeeper ? manager->shopPeople : manager->alivePeople);
}

// Runs 10 s after death and has the culler wait another 3 s, so the first of these checks comes
// about 13 s after it.
void ManAI::EnableDestroy() {
  if (Culler* culler = GetComponentInChildren<Culler>(true))
    culler->InvokeRepeating("CheckNDestroy", kDespawnPeriod, kDespawnPeriod);
}

// ---- Blows ----

void ManAI::StartHitting() {
  if (IsChasingPlayer) {
    StopAgent(true);
    if (anim) anim->SetBool("HitPlayer", true);
    CanHit = true;
  } else if (agent && agent->speed > 0) {
    Tumble();  // a walker bumped by the player stumbles
  }
}

void ManAI::StopHitting() {
  if (!IsChasingPlayer) return;
  StopAgent(false);
  if (anim) anim->SetBool("HitPlayer", false);
  CanHit = false;
}

void ManAI::HitPlayer() { PlayGlobal(&AudioManager::punch); }

void ManAI::ApplyDamage() {
  PlayerController* player = GameManager::Instance ? GameManager::Instance->player.Get() : nullptr;
  if (!CanHit || !player || !player->CanBeAttacked()) return;
  player->TakeHit(damage, transform().position());
  // Heard from where the blow came, so the player can turn to the attacker.
  if (AudioManager::Instance && aud) aud->PlayOneShot(AudioManager::Instance->slap);
  else PlayGlobal(&AudioManager::slap);
}

// ---- Things that run into the person ----

void ManAI::OnTriggerEnter(engine::Collider& other) {
  Vec3 toMe = engine::math::Normalized(transform().position() - other.transform().position());
  engine::RigidBody* body = other.attachedRigidbody();
  Touched(other, body ? glm::dot(body->velocity, toMe) : 0);
}

void ManAI::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider) return;
  // The contact normal points from the other collider towards this person.
  Vec3 towards = collision.contacts.empty() ? Vec3(0) : collision.contacts.front().normal;
  Touched(*collision.collider, glm::dot(-collision.relativeVelocity, towards));
}

void ManAI::Touched(engine::Collider& other, float closingSpeed) {
  if (!IsAlive) return;
  if (other.object().CompareTag(tags::kCar))
    HitByCar(other);
  else if (other.object().CompareTag(tags::kPhzx) && closingSpeed >= kPropHurtSpeed)
    HitByProp(other);
}

// Reads the vehicle from the collider's parent, so the touching collider must sit directly under
// it. An officer survives a car slower than 2 or one without a rigid body; anyone else dies at a
// touch, whatever the speed. The zero force lets the ragdoll simply drop.
void ManAI::HitByCar(engine::Collider& car) {
  engine::Transform* parent = car.transform().parent();
  engine::SceneObject* vehicle = parent ? &parent->object() : nullptr;
  if (IsPolice) {
    engine::RigidBody* body = vehicle ? vehicle->GetComponent<engine::RigidBody>() : nullptr;
    if (!body || glm::length(body->velocity) < kPoliceIgnoreCarSpeed) return;
  }
  Die(Vec3(0), vehicle && CarBlamesPlayer(*vehicle), false);
  if (AudioManager::Instance) AudioManager::Instance->PlayRandomCarAHit();
}

// A traffic car still driven by its AI is nobody's fault; any other car is the
// player's when it is the one the player is at or in.
bool ManAI::CarBlamesPlayer(const engine::SceneObject& car) const {
  if (engine::Component* driver = FindComponentByTypeName(car, "FollowAI")) return !driver->enabled();
  GameManager* gm = GameManager::Instance;
  return gm && gm->carToDrive && &gm->carToDrive->object() == &car;
}

void ManAI::HitByProp(engine::Collider& prop) {
  engine::SceneObject& thing = prop.object();
  Vec3 at = thing.transform().position();
  thing.SetActive(false);
  if (FxManager::Instance) FxManager::Instance->PlayGloabalPs(FxManager::Instance->snowHitPs, at);
  Tumble();
  Vec3 here = transform().position();
  // The push is level and grows with the offset: 0.5 along x gives 175. It counts only if these 10
  // points kill.
  TakeDamage(kPropDamage, Vec3(at.x - here.x, 0, at.z - here.z) * kPropPush, false);
}

}  // namespace game
