// The world manager's explosions and litter: thrown grenades and snowballs,
// the blast that hurts, pushes and breaks what is near, the pooled bullet
// marks, fences and trees that stand up again a minute after breaking, and
// the cash the dead drop.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/core/HitReaction.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/PlayerController.h"
#include "game/population/ManAI.h"

namespace game {

using engine::Collider;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vec3;

namespace {

/// Above this throw power the throwable is a snowball.
constexpr int kGrenadeThrowPow = 10;
/// A thrown object gets this much lift on top of the throw.
constexpr Vec3 kThrowLift{0, 3, 0};
constexpr float kThrowSpin = 50;
/// How long a broken fence or tree lies before it stands up again.
constexpr float kStandUpDelay = 60;
/// How long a reused snowball stays before it melts away.
constexpr float kSnowBallLife = 5;
/// Dropped cash nobody picks up vanishes after this long.
constexpr float kCashLife = 40;

constexpr int kBlastDamageToPeople = 100;
constexpr float kMinPersonPush = 100;
constexpr float kCarBlastSpeed = 30;
constexpr float kCarBlastSpin = -50;
constexpr float kLooseBlastSpeed = 30;
/// The player loses this much at the centre of a blast, one less per unit away.
constexpr float kPlayerBlastDamage = 20;

/// Limits `v` to [lo, hi], checking the floor first, so a force tuned below the floor still gives a push.
float ClampFloorFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

void Launch(SceneObject& thrown, const SceneObject& hand, Vec3 force) {
  thrown.transform().SetLocalScale(hand.transform().lossyScale());
  if (auto* body = thrown.GetComponent<RigidBody>()) {
    body->velocity = force + kThrowLift;
    body->AddTorque(force * kThrowSpin, engine::ForceMode::Force);
  }
}

/// The pool entry at `index`; one destroyed meanwhile (a mark stuck to
/// something in a district that was unloaded) is replaced by a new copy.
SceneObject* PoolEntry(std::vector<engine::Ref<SceneObject>>& pool, int index, const engine::TemplateRef& original) {
  engine::Ref<SceneObject>& slot = pool[static_cast<size_t>(index)];
  if (!slot && original) slot = original->Instantiate();
  return slot.Get();
}

/// A new copy of `original` added to `pool`, or null when there is no template.
SceneObject* GrowPool(std::vector<engine::Ref<SceneObject>>& pool, const engine::TemplateRef& original) {
  SceneObject* copy = original ? original->Instantiate() : nullptr;
  if (copy) pool.emplace_back(copy);
  return copy;
}

}  // namespace

void GameManager::SpawnGrenade(engine::Ref<SceneObject> fakeNade, Vec3 force, float explodeDelay, int tPow) {
  if (!fakeNade) return;
  const engine::Transform& hand = fakeNade->transform();
  SceneObject* thrown = nullptr;
  if (tPow <= kGrenadeThrowPow) {
    thrown = grenade ? grenade->Instantiate(hand.position(), hand.rotation()) : nullptr;
    if (!thrown) return;
    activeGrenades.emplace_back(thrown);
    Invoke("ExplodeOldestGrenade", explodeDelay);
  } else {
    thrown = GetSnowBall();
    if (!thrown) return;
    thrown->transform().SetPositionAndRotation(hand.position(), hand.rotation());
  }
  Launch(*thrown, *fakeNade, force);
}

void GameManager::ExplodeOldestGrenade() {
  if (activeGrenades.empty()) return;
  engine::Ref<SceneObject> oldest = activeGrenades.front();
  activeGrenades.erase(activeGrenades.begin());
  // A grenade destroyed meanwhile uses up its fuse without a blast, so the
  // others still go off on time.
  if (!oldest) return;
  MakeExplosion(oldest->transform().position(), static_cast<float>(grenadeRadius), 1);
  world().Destroy(oldest.Get());
}

void GameManager::MakeExplosion(Vec3 pos, float radius, float forceMultiplier) {
  std::vector<engine::Ref<Collider>> hit;
  for (Collider* c : engine::Physics::OverlapSphere(pos, radius)) hit.emplace_back(c);
  // One pass per collider: an object with several tagged colliders is hit once for each.
  for (const engine::Ref<Collider>& ref : hit) {
    Collider* c = ref.Get();
    if (!c) continue;  // went with something an earlier collider's rule destroyed
    Vec3 dir = c->transform().position() - pos;
    float d = engine::math::Magnitude(dir);
    Vec3 blastPush = engine::math::Normalized(dir) * static_cast<float>(grenadeForce) * forceMultiplier;
    ReactToHit(c->object(), Hit{HitKind::Blast, pos, blastPush, kBlastDamageToPeople});
    engine::Transform* parent = c->transform().parent();
    if (c->CompareTag(tags::kPPL)) {
      // Always scaled by the grenade's tuning, also for rockets.
      float r = static_cast<float>(grenadeRadius);
      float force = static_cast<float>(grenadeForce);
      float push = ClampFloorFirst((r - d) * force / r, kMinPersonPush, force);
      if (auto* person = c->GetComponent<ManAI>())
        person->TakeDamage(kBlastDamageToPeople, engine::math::Normalized(dir) * push * forceMultiplier, false);
    } else if (c->CompareTag(tags::kCar)) {
      RigidBody* body = parent ? parent->object().GetComponent<RigidBody>() : nullptr;
      if (!body) continue;
      body->velocity = engine::math::Normalized(dir) * kCarBlastSpeed;
      // Spins harder the farther its collider sits from the centre.
      body->AddRelativeTorque(dir * kCarBlastSpin * forceMultiplier, engine::ForceMode::Impulse);
    } else if (c->CompareTag(tags::kPlayer)) {
      PlayerController* victim = c->GetComponentInParent<PlayerController>();
      if (!victim) victim = player.Get();
      // Never below 0, so a blast wider than 20 cannot heal.
      if (victim) victim->TakeHit(std::max(0, static_cast<int>(kPlayerBlastDamage - d)), pos);
    } else if (c->CompareTag(tags::kFence)) {
      BreakFence(&c->object());
    } else if (!parent) {
      if (auto* body = c->GetComponent<RigidBody>())
        body->velocity = engine::math::Normalized(dir) * kLooseBlastSpeed * forceMultiplier;
    } else if (parent->object().CompareTag(tags::kTree)) {
      BreakTree(&parent->object());
    }
  }
  if (FxManager::Instance) FxManager::Instance->PlayExplposionPs(pos);
  if (AudioManager::Instance) AudioManager::Instance->PlayGrenadeSound();
}

engine::Ref<SceneObject> GameManager::GetBulletDecal() {
  if (static_cast<int>(bulletDecals.size()) < totalBulletMarks) return GrowPool(bulletDecals, bulletMark);
  if (bulletDecals.empty()) return nullptr;
  if (nextBulletMark >= totalBulletMarks || nextBulletMark < 0) nextBulletMark = 0;
  SceneObject* mark = PoolEntry(bulletDecals, nextBulletMark, bulletMark);
  ++nextBulletMark;
  // It was stuck to whatever it hit last.
  if (mark) mark->transform().SetParent(nullptr, true);
  return mark;
}

engine::Ref<SceneObject> GameManager::GetSnowBall() {
  // A new snowball lies where it lands until the ring comes round to it.
  if (static_cast<int>(snowBalls.size()) < totalSnowBalls) return GrowPool(snowBalls, snowBall);
  if (snowBalls.empty()) return nullptr;
  if (nextsnowBall >= totalSnowBalls || nextsnowBall < 0) nextsnowBall = 0;
  int index = nextsnowBall;
  SceneObject* ball = PoolEntry(snowBalls, index, snowBall);
  if (ball) ball->SetActive(true);
  auto queued = std::find(ballToRem.begin(), ballToRem.end(), index);
  if (queued != ballToRem.end()) {
    ballToRem.erase(queued);
    CancelInvoke("RemoveSnowBall");
  }
  ballToRem.push_back(index);
  Invoke("RemoveSnowBall", kSnowBallLife);
  ++nextsnowBall;
  return ball;
}

void GameManager::RemoveSnowBall() {
  if (ballToRem.empty()) return;
  int index = ballToRem.front();
  ballToRem.erase(ballToRem.begin());
  if (index < 0 || index >= static_cast<int>(snowBalls.size())) return;
  SceneObject* ball = snowBalls[static_cast<size_t>(index)].Get();
  if (!ball) return;
  ball->SetActive(false);
  if (FxManager::Instance) FxManager::Instance->PlayGloabalPs(FxManager::Instance->snowHitPs, ball->transform().position());
}

void GameManager::BreakFence(engine::Ref<SceneObject> fence) {
  if (!fence) return;
  engine::Transform& collider = fence->transform();
  if (FxManager::Instance) FxManager::Instance->PlayFencePs(collider.position(), collider.eulerAngles());
  // The collider sits on a child of the fence; a fence that is its own collider falls as it is.
  KnockDown(collider.parent() ? collider.parent()->object() : *fence);
}

void GameManager::BreakTree(engine::Ref<SceneObject> tree) {
  if (!tree) return;
  if (FxManager::Instance) FxManager::Instance->PlayGloabalPs(FxManager::Instance->treePs, tree->transform().position());
  KnockDown(*tree);
}

void GameManager::KnockDown(SceneObject& broken) {
  fences.emplace_back(&broken);
  broken.SetActive(false);
  // One stand-up per break, so they stand up in the order they fell.
  Invoke("EnableLastFence", kStandUpDelay);
}

void GameManager::EnableLastFence() {
  if (fences.empty()) return;
  engine::Ref<SceneObject> oldest = fences.front();
  fences.erase(fences.begin());
  if (oldest) oldest->SetActive(true);  // gone with its district: nothing to stand up
}

void GameManager::SpawnCash(Vec3 pos) {
  SceneObject* pickup = cash ? cash->Instantiate(pos, engine::math::Identity()) : nullptr;
  if (!pickup) return;
  float x = engine::Random::Float(-1.1f, 1.1f);
  float y = static_cast<float>(engine::Random::Int(2, 3));
  float z = engine::Random::Float(-1.1f, 1.1f);
  Vec3 throwUp(x, y, z);
  if (auto* body = pickup->GetComponent<RigidBody>()) {
    body->velocity = throwUp * 2.0f;
    body->AddTorque(throwUp * kThrowSpin);
  }
  world().Destroy(pickup, kCashLife);
}

}  // namespace game
