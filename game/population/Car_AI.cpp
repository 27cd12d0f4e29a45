/*
 * Drives a navigation agent round the waypoint loop held by AIManager. MoveToNextPoint picks the
 * next entry and is called at start, by a waypoint's trigger, or by CheckWay when the path has
 * nearly run out. CheckWay repeats every 0.1 s and decides whether the agent stands still, either
 * for what the ray from the nose hits or for a follower left too far behind. HeldUp keeps two
 * timers between checks, so its answer depends on the earlier ones.
 */
#include "game/population/Car_AI.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/Tags.h"
#include "game/population/AIManager.h"

namespace game {
namespace {

constexpr float kSlowFor = 4;              // seconds at half speed after a waypoint
constexpr float kWheelDegreesPerMetre = 600;
constexpr float kCheckPeriod = 0.1f;
constexpr float kArrived = 1.5f;           // metres left at which a waypoint without a trigger counts

}  // namespace

ENGINE_REGISTER(Car_AI) {
  using Self = Car_AI;
  type.Field("wheels", &Self::wheels)
      .Field("agent", &Self::agent)
      .Field("currTarId", &Self::currTarId)
      .Field("follower", &Self::follower)
      .Field("leash", &Self::leash)
      .Field("lookAhead", &Self::lookAhead)
      .Field("noseForward", &Self::noseForward)
      .Field("noseHeight", &Self::noseHeight)
      .Field("obstacleAhead", &Self::obstacleAhead)
      .Field("patience", &Self::patience)
      .Field("goRoundFor", &Self::goRoundFor)
      .Method("MoveToNextPoint", &Self::MoveToNextPoint)
      .Method("ResetSpeed", &Self::ResetSpeed)
      .Method("CheckWay", &Self::CheckWay);
}

void Car_AI::OnCreate() { agent = GetComponent<engine::NavAgent>(); }

void Car_AI::OnStart() { MoveToNextPoint(); }

// Invocations outlive a switch-off, so this is started once per enable only
// while none is pending.
void Car_AI::OnEnable() {
  if (!IsInvoking("CheckWay")) InvokeRepeating("CheckWay", kCheckPeriod, kCheckPeriod);
}

void Car_AI::MoveToNextPoint() {
  AIManager* ai = AIManager::Instance;
  if (!ai || ai->carTargets.size() < 2) return;
  // The default -1 makes entry 0 the first target. With 5 entries the ids driven to are 0 to 3:
  // after 3 the id becomes 4, which is 5 - 1, and wraps to 0.
  ++currTarId;
  // The last entry is never driven to: the loop closes on entry 0.
  if (currTarId >= static_cast<int>(ai->carTargets.size()) - 1) currTarId = 0;
  HeadForCurrentTarget();
  // Pairs with the doubling in ResetSpeed: 8 becomes 4, then 8 again. Changing one factor alone
  // would shift the cruising speed at every waypoint.
  if (agent) agent->speed *= 0.5f;
  Invoke("ResetSpeed", kSlowFor);
}

void Car_AI::HeadForCurrentTarget() {
  AIManager* ai = AIManager::Instance;
  engine::SceneObject* target = ai ? ai->GetNextCarTarget(currTarId).Get() : nullptr;
  if (agent && target) agent->SetDestination(target->transform().position());
}

void Car_AI::ResetSpeed() {
  if (agent) agent->speed *= 2;
}

void Car_AI::OnTriggerEnter(engine::Collider& other) {
  if (other.object().CompareTag(tags::kCarNav)) MoveToNextPoint();
}

void Car_AI::CheckWay() {
  if (!agent || !agent->isOnNavMesh()) return;
  obstacleAhead = HeldUp(ThingAhead());
  // The wait for the follower stays outside HeldUp, so patience does not cut it short.
  agent->SetStopped(obstacleAhead || FollowerLagging());
  // A waypoint reached without its trigger (none there, or missed) still counts.
  if (agent->hasPath() && !agent->pathPending() && agent->remainingDistance() < kArrived) MoveToNextPoint();
}

// With patience 3, a parked car ahead holds this one for about 30 checks. Then goingRound_ runs
// down from 2, and for about 20 checks only a person can stop it. After that the wait counts from
// zero again.
bool Car_AI::HeldUp(const engine::Collider* ahead) {
  const engine::SceneObject* thing = ahead ? &ahead->object() : nullptr;
  if (thing && (thing->CompareTag(tags::kPPL) || thing->CompareTag(tags::kPlayer))) {
    heldUpFor_ = goingRound_ = 0;  // nobody is driven through
    return true;
  }
  bool somethingAhead = thing != nullptr;
  if (goingRound_ > 0) {
    goingRound_ -= kCheckPeriod;
    return false;
  }
  heldUpFor_ = somethingAhead ? heldUpFor_ + kCheckPeriod : 0;
  if (heldUpFor_ < patience) return somethingAhead;
  heldUpFor_ = 0;
  goingRound_ = goRoundFor;
  return false;
}

const engine::Collider* Car_AI::ThingAhead() const {
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(world());
  if (!physics || lookAhead <= 0) return nullptr;
  const engine::Transform& t = transform();
  // With the default values the ray starts 2.2 ahead of the car's origin and ends at 6.7. Triggers
  // are ignored, so a waypoint's own trigger does not brake the car.
  engine::Vec3 nose = t.position() + t.up() * noseHeight + t.forward() * noseForward;
  auto hit = physics->RayCast(nose, t.forward(), lookAhead, engine::kDefaultRaycastLayers, engine::QueryTriggers::Ignore);
  if (!hit || !hit->collider || hit->collider->transform().IsChildOf(transform())) return nullptr;
  return hit->collider;
}

bool Car_AI::FollowerLagging() const {
  if (!follower) return false;
  return glm::distance(follower->transform().position(), transform().position()) > leash;
}

void Car_AI::OnFrame() {
  if (!agent || wheels.empty()) return;
  SpinWheels(glm::length(agent->velocity()));
}

void Car_AI::SpinWheels(float speed) {
  // At 6 m/s and a frame of 0.02 s this gives 600 * 0.02 * 6 = 72 degrees.
  float degrees = kWheelDegreesPerMetre * engine::Time::deltaTime() * speed;
  for (const auto& wheel : wheels)
    if (wheel) wheel->transform().Rotate(engine::Vec3(1, 0, 0), degrees);
}

}  // namespace game
