/*
 * Moves an object over the navigation mesh as one agent of a Detour crowd, found through system_
 * and crowdIndex_. OnEnable asks the world's NavMeshSystem to add the agent, and until it is on
 * the mesh the queries return neutral values. The public settings reach the crowd only through
 * ApplyParams, which compares them with applied_ and sends them when something changed.
 * Destinations are first snapped to the mesh, and the crowd then finds the path in its own time,
 * so a path can be pending for a while.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {
namespace {

Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

// The states in which a target was asked for but its path is not ready yet.
bool Pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

ENGINE_REGISTER(NavAgent) {
  type.Field("speed", &NavAgent::speed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("areaMask", &NavAgent::areaMask)
      .Field("inSight", &NavAgent::inSight)
      .Property("isStopped", &NavAgent::isStopped, &NavAgent::SetStopped)
      .Property("destination", &NavAgent::destination, &NavAgent::SetDestination)
      .Method("SetDestination", &NavAgent::SetDestination)
      .Method("Warp", &NavAgent::Warp)
      .Method("ResetPath", &NavAgent::ResetPath)
      .Method("isOnNavMesh", &NavAgent::isOnNavMesh)
      .Method("remainingDistance", &NavAgent::remainingDistance)
      .Method("pathPending", &NavAgent::pathPending)
      .Method("hasPath", &NavAgent::hasPath)
      .Method("velocity", &NavAgent::velocity);
}

void NavAgent::OnEnable() {
  if (NavMeshSystem* nav = NavMeshSystem::Find(world())) nav->AddAgent(*this);
}

void NavAgent::OnDisable() {
  if (system_) system_->RemoveAgent(*this);
  // An agent enabled again starts out free to move.
  stopped_ = false;
}

bool NavAgent::isOnNavMesh() const { return system_ && crowdIndex_ >= 0; }

// Null while off the mesh, so callers must test it before reading.
const dtCrowdAgent* NavAgent::CrowdAgent() const {
  return isOnNavMesh() ? &system_->crowd().Agent(crowdIndex_) : nullptr;
}

bool NavAgent::SetDestination(Vec3 target) {
  if (!isOnNavMesh()) return false;
  // Sends a changed areaMask first, because the filter below is chosen by applied_.
  ApplyParams();
  Vec3 point;
  uint64_t polygon = 0;
  const dtQueryFilter& filter = system_->crowd().FilterFor(applied_.areaMask);
  if (!system_->mesh().FindNearest(target, system_->crowdSettings().destinationExtents, filter, point, &polygon))
    return false;
  if (!system_->crowd().RequestTarget(crowdIndex_, polygon, point)) return false;
  // Keeps the snapped point, not the one asked for. A failure above leaves the old value in place.
  destination_ = point;
  return true;
}

// Without a target the agent's own position is returned.
Vec3 NavAgent::destination() const {
  const dtCrowdAgent* a = CrowdAgent();
  if (a && (a->targetState == DT_CROWDAGENT_TARGET_VALID || Pending(a->targetState))) return destination_;
  return transform().position();
}

float NavAgent::remainingDistance() const {
  const dtCrowdAgent* a = CrowdAgent();
  if (!a) return 0;
  Vec3 from = ToVec3(a->npos);
  // No corners exist yet, so the straight line serves as an estimate.
  if (Pending(a->targetState)) return glm::distance(from, ToVec3(a->targetPos));
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  // Along the corners the crowd steers by, then straight on to the path's end.
  float distance = 0;
  // Vertices are packed as x, y, z. From (0, 0, 0) through (3, 0, 0) to (3, 0, 4) the sum is 3 + 4
  // = 7.
  for (int i = 0; i < a->ncorners; ++i) {
    Vec3 corner = ToVec3(&a->cornerVerts[i * 3]);
    distance += glm::distance(from, corner);
    from = corner;
  }
  // The crowd keeps just the next few corners, so on a long path the last one may not be the end;
  // the rest is then measured straight and can come out too short.
  if (a->ncorners == 0 || !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END))
    distance += glm::distance(from, ToVec3(a->corridor.getTarget()));
  return distance;
}

bool NavAgent::pathPending() const {
  const dtCrowdAgent* a = CrowdAgent();
  return a && Pending(a->targetState);
}

bool NavAgent::hasPath() const {
  const dtCrowdAgent* a = CrowdAgent();
  return a && a->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Stopping sets the speed to 0 but keeps the target, so the agent goes on along its path when
// released.
void NavAgent::SetStopped(bool stopped) {
  if (!isOnNavMesh()) return;
  stopped_ = stopped;
  ApplyParams();
}

Vec3 NavAgent::velocity() const {
  return isOnNavMesh() ? system_->crowd().Velocity(crowdIndex_) : Vec3(0);
}

bool NavAgent::Warp(Vec3 position) {
  // Asks only for a system, not for a place on the mesh, so an agent that has none can be put
  // there.
  if (!system_ || !system_->PlaceAgent(*this, position, false)) return false;
  // Takes the position the crowd settled on, which may differ from the one requested.
  transform().SetPosition(ToVec3(CrowdAgent()->npos));
  lastPosition_ = transform().position();
  return true;
}

void NavAgent::ResetPath() {
  if (isOnNavMesh()) system_->crowd().ResetTarget(crowdIndex_);
}

NavAgentParams NavAgent::DesiredParams() const {
  NavAgentParams p;
  p.radius = std::max(radius, 0.05f);
  p.height = std::max(height, 0.1f);
  p.acceleration = std::max(acceleration, 0.0f);
  p.areaMask = areaMask;
  // The test below needs hasPath, since remainingDistance is also 0 without a path and would hold
  // such an agent at speed 0. With a stoppingDistance of 2 and 1.5 left to go, the speed becomes
  // 0.
  p.speed = stopped_ ? 0 : std::max(speed, 0.0f);
  // Brake to a halt once within the stopping distance of the path's end.
  if (p.speed > 0 && stoppingDistance > 0 && hasPath() && remainingDistance() <= stoppingDistance) p.speed = 0;
  return p;
}

void NavAgent::ApplyParams() {
  if (!isOnNavMesh()) return;
  NavAgentParams wanted = DesiredParams();
  if (wanted == applied_) return;
  system_->crowd().SetParams(crowdIndex_, wanted);
  applied_ = wanted;
}

// Turns the object about the vertical towards its motion, by at most angularSpeed * delta a call.
// The limit of 0.01 is a squared speed, so below 0.1 units a second it counts as standing, which
// avoids a direction taken from a nearly zero vector.
void NavAgent::FaceMotion(float delta) {
  Vec3 v = velocity();
  v.y = 0;
  facing_ = glm::dot(v, v) < 0.01f;  // standing: nothing to turn to
  if (facing_) return;
  Quat facing = math::LookRotation(v);
  Quat turned = math::RotateTowards(transform().rotation(), facing, angularSpeed * delta);
  transform().SetRotation(turned);
  facing_ = turned == facing;
}

}  // namespace engine
