// A person after the player: hostile pedestrians run and beat, police officers
// beat a player on foot and shoot from range.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/fx/AudioManager.h"
#include "game/player/PlayerController.h"
#include "game/population/ManAI.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kShooterRange = 20;
constexpr float kCarShotRange = 30;
constexpr float kChaseHeight = 2;
constexpr float kAimHeight = 0.6f;
constexpr float kTurnRate = 8;
constexpr float kMuzzleFlash = 0.1f;

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

// Turns a pedestrian hostile: it runs, may path across every navigation area, and has
// SetPoliceTarget repeated each second from now on. The wandering timer is cancelled because a
// random walk target would replace the player as the agent's destination.
void ManAI::GoAfterPlayer() {
  IsChasingPlayer = true;
  Show(hitTrigger, true);
  if (anim) anim->SetTrigger("Fight");
  SetAgentSpeed(runSpeed);
  if (agent) agent->areaMask = engine::kNavAllAreas;
  if (AudioManager* audio = AudioManager::Instance) audio->PlayGlobalAudio(audio->shockSound);
  InvokeRepeating("SetPoliceTarget", 0, 1);
  CancelInvoke("SetRandomTarget");
}

// One decision per tick: refresh the destination, then chase or stand and aim. A player on foot is
// always chased by those who are not shooters; otherwise distance decides. With the player in a
// car 25 away, a non-shooting officer stops and aims (25 < 30), while a shooter, limited to 20,
// keeps chasing.
void ManAI::SetPoliceTarget() {
  if (!IsPolice && !IsChasingPlayer) return;
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->player) return;
  Vec3 player = gm->player->transform().position();
  // Only x and z follow the player; the height stays at 2 however high the player is.
  if (AgentReady()) agent->SetDestination(Vec3(player.x, kChaseHeight, player.z));
  float range = kShooterRange;
  if (IsShooter) {
    // Blows end before shooting is considered, so CanHit and the hitting animation do not carry
    // over.
    if (CanHit) StopHitting();
  } else {
    if (!gm->InTheCar) return ChasePlayer();
    if (CanHit) StopHitting();
    range = kCarShotRange;
  }
  if (gm->DistanceFromPlayer(transform().position()) < range) {
    // A hostile pedestrian in range does nothing here and simply keeps running to the destination
    // set above.
    if (IsPolice) ShootCar();
  } else {
    ChasePlayer();
  }
}

// Acts only on a stopped agent, so the animation and weapon swap happen once per change of state,
// not on every tick.
void ManAI::ChasePlayer() {
  if (!AgentReady() || !agent->isStopped()) return;
  agent->SetStopped(false);
  if (anim) anim->SetBool("Stand", false);
  if (IsPolice) {
    Show(bat, true);
    Show(pistol, false);
  }
}

// Also used by shooters against a player on foot. The stance changes once, but the aim is
// refreshed on every call.
void ManAI::ShootCar() {
  if (!AgentReady()) return;
  if (!agent->isStopped()) {
    agent->SetStopped(true);
    if (anim) anim->SetBool("Stand", true);
    Show(bat, false);
    Show(pistol, true);
  }
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->player) return;
  Vec3 to = gm->player->transform().position() - transform().position();
  // Yaw is measured from +z towards +x: a player straight along +x gives 90 degrees, one along -x
  // gives -90, wrapped to 270.
  tarAngle = Vec3(0, engine::math::Repeat360(std::atan2(to.x, to.z) * engine::math::kRad2Deg), 0);
}

void ManAI::OnFrame() {
  if (IsPolice) TurnTowardsTarget();
}

void ManAI::TurnTowardsTarget() {
  if (!AgentReady() || !agent->isActiveAndEnabled() || !agent->isStopped()) return;
  // Capped at 1 so a long frame cannot turn past the target: 0.2 s would give 1.6.
  float t = std::min(engine::Time::deltaTime() * kTurnRate, 1.0f);
  transform().SetRotation(engine::math::Lerp(transform().rotation(), engine::math::Euler(tarAngle), t));
}

void ManAI::Shoot() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->player || !gm->player->CanBeAttacked() || !muzzle) return;
  Vec3 from = muzzle->transform().position();
  auto hit = engine::Physics::LineCast(from, gm->player->transform().position() + Vec3(0, kAimHeight, 0));
  // A line that strikes nothing ends here, with no sound or flash. One blocked by another object
  // still has both, but does no damage.
  if (!hit) return;
  const engine::SceneObject& struck = hit->collider->object();
  if (gm->InTheCar && struck.CompareTag(tags::kCDoor))
    gm->player->TakeHit(engine::Random::Int(2, 4), from);
  else if (!gm->InTheCar && struck.CompareTag(tags::kPlayer))
    gm->player->TakeHit(engine::Random::Int(3, 6), from);
  // The shot is heard from the officer's side.
  if (AudioManager* audio = AudioManager::Instance) {
    if (aud)
      aud->PlayOneShot(audio->shoot);
    else
      audio->PlayGlobalAudio(audio->shoot);
  }
  muzzle->SetActive(true);
  Invoke("DeMuzzle", kMuzzleFlash);
}

void ManAI::DeMuzzle() { Show(muzzle, false); }

}  // namespace game
