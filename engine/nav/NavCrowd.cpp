/*
 * Wraps a Detour crowd whose agents are addressed by index, and steps some of them less often than
 * others to save time. Update decides who moves; detail_, since_ and scale_ hold, per index, the
 * agent's detail, the updates since its last step and the factor its speeds inside Detour are
 * multiplied by. Everything that writes or reads those speeds has to respect scale_. Init must
 * succeed before agents are added, and a full crowd is replaced by a larger one, so references to
 * agents or filters do not survive an Add.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/core/EngineStats.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Obstacle avoidance sampling: coarse enough for a thousand agents a frame.
dtObstacleAvoidanceParams AvoidanceParams() {
  // The struct has no defaults of its own, so every field has to be set here.
  dtObstacleAvoidanceParams p;
  p.velBias = 0.5f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 1;
  return p;
}

// An agent's walk, copied into a new crowd: it goes on along the same
// corridor at the same velocity. A path being planned is asked for again (the
// old crowd's planner goes with it).
void CarryOver(const dtCrowdAgent& from, dtCrowdAgent& to) {
  // reset places the agent but also shortens the path to one polygon and makes the position its
  // target, so setCorridor must come second to restore both.
  to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
  to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
  // Progress along an off-mesh link is kept privately by the old crowd and cannot be copied, so an
  // agent on a link carries on as a walking one.
  to.state = from.state == DT_CROWDAGENT_STATE_OFFMESH ? static_cast<unsigned char>(DT_CROWDAGENT_STATE_WALKING) : from.state;
  to.partial = from.partial;
  to.topologyOptTime = from.topologyOptTime;
  to.desiredSpeed = from.desiredSpeed;
  for (int c = 0; c < 3; ++c) {
    to.npos[c] = from.npos[c];
    to.vel[c] = from.vel[c];
    to.dvel[c] = from.dvel[c];
    to.nvel[c] = from.nvel[c];
  }
  to.targetState = from.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH
                        ? static_cast<unsigned char>(DT_CROWDAGENT_TARGET_REQUESTING)
                        : from.targetState;
  to.targetRef = from.targetRef;
  for (int c = 0; c < 3; ++c) to.targetPos[c] = from.targetPos[c];
  to.targetPathqRef = DT_PATHQ_INVALID;
  to.targetReplan = from.targetReplan;
  to.targetReplanTime = from.targetReplanTime;
}

constexpr float kSeparationWeight = 2;
constexpr unsigned char kLowDetail = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
// Low detail still keeps agents apart. Full detail adds the sampled avoidance and the shortcutting
// of corridors by line of sight.
constexpr unsigned char kFullDetail = kLowDetail | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;

}  // namespace

NavCrowd::NavCrowd() {
  areaCosts_.fill(1);
  // A path over Jump counts double: 3 metres of it weigh as much as 6 metres of plain ground.
  areaCosts_[static_cast<size_t>(NavArea::Jump)] = 2;
}

NavCrowd::~NavCrowd() {
  LiveCounts::agents -= active_;
  dtFreeCrowd(crowd_);
}

// May be called again: the earlier crowd goes with all its agents, and their indices mean nothing
// afterwards. On failure crowd_ is null and the counts are zero. The mesh is kept by pointer, also
// for Grow, so it must outlive the crowd.
bool NavCrowd::Init(dtNavMesh& mesh, int maxAgents, float maxAgentRadius, int farStepInterval,
                    int unseenStepInterval) {
  LiveCounts::agents -= active_;
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  maxAgents_ = active_ = filterCount_ = 0;
  if (!crowd_ || !crowd_->init(maxAgents, maxAgentRadius, &mesh)) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return false;
  }
  maxAgents_ = maxAgents;
  mesh_ = &mesh;
  maxAgentRadius_ = maxAgentRadius;
  farInterval_ = std::max(1, farStepInterval);
  // Unseen agents are never stepped more often than far ones: intervals of 4 (far) and 2 (unseen)
  // become 4 and 4.
  unseenInterval_ = std::max(unseenStepInterval, farInterval_);
  turn_ = 0;
  detail_.assign(static_cast<size_t>(maxAgents), NavDetail::Full);
  since_.assign(static_cast<size_t>(maxAgents), 0);
  scale_.assign(static_cast<size_t>(maxAgents), 1);
  dtObstacleAvoidanceParams avoidance = AvoidanceParams();
  // Slot 0 is the one agents use, because Add zero-initialises their parameters.
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  // Registered first so that it gets index 0, the filter FilterIndex falls back on when the slots
  // run out.
  FilterIndex(kNavAllAreas);
  return true;
}

void NavCrowd::ApplyCosts(dtQueryFilter& filter) const {
  for (int area = 0; area < kNavAreaCount; ++area)
    filter.setAreaCost(NavDetourArea(area), areaCosts_[static_cast<size_t>(area)]);
}

void NavCrowd::SetAreaCost(int area, float cost) {
  // Written as !(cost >= 1) so that NaN is refused too. Detour's path search estimates with plain
  // distance, which cheaper areas would make an overestimate.
  if (area < 0 || area >= kNavAreaCount || !(cost >= 1)) {
    Log::Warning("navigation: area ", area, " cost ", cost, " ignored (areas 0..15, costs of at least 1)");
    return;
  }
  areaCosts_[static_cast<size_t>(area)] = cost;
  // Filters already made take the new cost at once; without a crowd it is only stored, and
  // MakeFilter applies it later.
  for (int i = 0; crowd_ && i < filterCount_; ++i) ApplyCosts(*crowd_->getEditableFilter(i));
}

// Agents with equal masks share a filter. Only the low 16 bits count, so kNavAllAreas (-1) becomes
// 0xffff. A slot, once taken, stays taken until the next Init.
int NavCrowd::FilterIndex(int areaMask) {
  int flags = areaMask & 0xffff;
  for (int i = 0; i < filterCount_; ++i)
    if (filterMasks_[static_cast<size_t>(i)] == flags) return i;
  if (filterCount_ == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    if (!warnedFilters_) Log::Warning("navigation: more than 16 area masks in use; extra ones walk all areas");
    warnedFilters_ = true;
    return 0;
  }
  int index = filterCount_++;
  filterMasks_[static_cast<size_t>(index)] = flags;
  MakeFilter(flags, *crowd_->getEditableFilter(index));
  return index;
}

void NavCrowd::MakeFilter(int areaMask, dtQueryFilter& filter) const {
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
  ApplyCosts(filter);
}

// May claim a new filter slot. The reference points into the current crowd.
const dtQueryFilter& NavCrowd::FilterFor(int areaMask) { return *crowd_->getFilter(FilterIndex(areaMask)); }

int NavCrowd::Interval(NavDetail detail) const {
  switch (detail) {
    case NavDetail::Full: return 1;
    case NavDetail::Far: return farInterval_;
    case NavDetail::Unseen: return unseenInterval_;
  }
  return 1;
}

// With 4 updates per step, a speed of 3.5 becomes 14, an acceleration of 8 becomes 128 and the
// separation weight 2 becomes 8. updateFlags is left alone, so the caller must supply it.
void NavCrowd::Fill(const NavAgentParams& params, int updates, dtCrowdAgentParams& p) {
  // See Update: a step that covers k updates walks k times as fast.
  const auto k = static_cast<float>(updates);
  p.radius = params.radius;
  p.height = params.height;
  p.maxAcceleration = params.acceleration * k * k;
  p.maxSpeed = params.speed * k;
  p.separationWeight = kSeparationWeight * k;  // pushes apart within the same (scaled) velocity
  p.collisionQueryRange = params.radius * 8;
  p.pathOptimizationRange = params.radius * 30;
  p.queryFilterType = static_cast<unsigned char>(FilterIndex(params.areaMask));
}

int NavCrowd::Add(Vec3 position, const NavAgentParams& params) {
  dtCrowdAgentParams p{};
  Fill(params, 1, p);
  p.updateFlags = kFullDetail;
  int index = crowd_->addAgent(&position.x, &p);
  // A full crowd is doubled and the agent tried once more; if growing fails too, the caller gets a
  // negative index.
  if (index < 0 && Grow(maxAgents_ * 2)) index = crowd_->addAgent(&position.x, &p);
  if (index >= 0) {
    auto slot = static_cast<size_t>(index);
    // The slot may have belonged to a removed agent, so its old detail and scale must not leak
    // into the new one, whose parameters were filled for a scale of 1.
    detail_[slot] = NavDetail::Full;
    since_[slot] = 0;
    scale_[slot] = 1;
    ++active_;
    ++LiveCounts::agents;
  }
  return index;
}

// Builds the larger crowd completely before giving up the old one, so a failure leaves the agents
// as they were.
bool NavCrowd::Grow(int maxAgents) {
  dtCrowd* grown = dtAllocCrowd();
  if (!grown || !grown->init(maxAgents, maxAgentRadius_, mesh_)) {
    dtFreeCrowd(grown);
    Log::Warning("navigation: the crowd cannot grow past ", maxAgents_, " agents");
    return false;
  }
  dtObstacleAvoidanceParams avoidance = AvoidanceParams();
  grown->setObstacleAvoidanceParams(0, &avoidance);
  // Filters keep their indices, so filterMasks_ and the queryFilterType in each agent's parameters
  // stay right.
  for (int i = 0; i < filterCount_; ++i) *grown->getEditableFilter(i) = *crowd_->getFilter(i);
  // Detour hands out the first free slot: filling every old slot in order
  // keeps each agent's index; the empty ones are let go again afterwards.
  for (int i = 0; i < maxAgents_; ++i) {
    const dtCrowdAgent& old = *crowd_->getAgent(i);
    // The copied parameters and velocities are already scaled, and scale_ keeps its entries below,
    // so the two still match.
    grown->addAgent(old.npos, &old.params);
    if (old.active) CarryOver(old, *grown->getEditableAgent(i));
  }
  for (int i = 0; i < maxAgents_; ++i)
    if (!crowd_->getAgent(i)->active) grown->removeAgent(i);
  dtFreeCrowd(crowd_);
  crowd_ = grown;
  Log::Info("navigation: the crowd grows from ", maxAgents_, " to ", maxAgents, " agents");
  maxAgents_ = maxAgents;
  detail_.resize(static_cast<size_t>(maxAgents), NavDetail::Full);
  since_.resize(static_cast<size_t>(maxAgents), 0);
  scale_.resize(static_cast<size_t>(maxAgents), 1);
  return true;
}

// The index must belong to an active agent, since both counts drop without a check.
void NavCrowd::Remove(int index) {
  crowd_->removeAgent(index);
  --active_;
  --LiveCounts::agents;
}

void NavCrowd::SetParams(int index, const NavAgentParams& params) {
  // Starts from the current parameters to keep updateFlags, and fills them at the agent's present
  // scale so that they fit its stored velocity.
  dtCrowdAgentParams p = crowd_->getAgent(index)->params;
  Fill(params, scale_[static_cast<size_t>(index)], p);
  crowd_->updateAgentParameters(index, &p);
}

// Switches only the steering flags. The speed scale follows when Update next gives the agent its
// turn.
void NavCrowd::SetDetail(int index, NavDetail detail) {
  auto slot = static_cast<size_t>(index);
  if (detail_[slot] == detail) return;
  detail_[slot] = detail;
  dtCrowdAgentParams p = crowd_->getAgent(index)->params;
  p.updateFlags = detail == NavDetail::Full ? kFullDetail : kLowDetail;
  crowd_->updateAgentParameters(index, &p);
}

void NavCrowd::Rescale(int index, int updates) {
  auto slot = static_cast<size_t>(index);
  if (scale_[slot] == updates) return;
  dtCrowdAgent* a = crowd_->getEditableAgent(index);
  dtCrowdAgentParams p = a->params;
  // The factor is relative to the present scale: going from 1 to 4 gives 4, and from 4 to 2 gives
  // 0.5. updates must be at least 1, which Update ensures by counting before it calls.
  const float f = static_cast<float>(updates) / static_cast<float>(scale_[slot]);
  p.maxSpeed *= f;
  p.maxAcceleration *= f * f;
  p.separationWeight *= f;
  crowd_->updateAgentParameters(index, &p);
  // The velocities change with the limits; otherwise the agent would spend its step speeding up or
  // braking towards the new scale.
  for (float* v : {a->vel, a->dvel, a->nvel})
    for (int c = 0; c < 3; ++c) v[c] *= f;
  a->desiredSpeed *= f;
  scale_[slot] = updates;
}

Vec3 NavCrowd::Velocity(int index) const {
  const float* v = crowd_->getAgent(index)->vel;
  // Undoes the scale: a stored 8 at scale 4 is really 2 metres per second.
  return Vec3(v[0], v[1], v[2]) / static_cast<float>(scale_[static_cast<size_t>(index)]);
}

bool NavCrowd::RequestTarget(int index, uint64_t polygon, Vec3 position) {
  return crowd_->requestMoveTarget(index, static_cast<dtPolyRef>(polygon), &position.x);
}

void NavCrowd::ResetTarget(int index) { crowd_->resetMoveTarget(index); }

const dtCrowdAgent& NavCrowd::Agent(int index) const { return *crowd_->getAgent(index); }

void NavCrowd::Update(float delta) {
  // The test also turns away a NaN delta. Nothing is counted on such a call, so no agent's turn
  // moves on.
  if (!crowd_ || active_ == 0 || !(delta > 0)) return;
  ++turn_;
  // One Detour update for every agent in its turn. A step that covers the k
  // updates since the agent's last walks k times as fast with k * k the
  // acceleration (Rescale), which is the same as stepping it by k * delta; so
  // an agent may change its detail at any time and still keep its pace. An
  // agent out of its turn waits off the mesh (as on a link), where Detour
  // neither steers nor moves it, but the others still keep their distance.
  waiting_.clear();
  bool any = false;
  for (int i = 0; i < maxAgents_; ++i) {
    dtCrowdAgent* a = crowd_->getEditableAgent(i);
    if (!a->active) continue;
    auto slot = static_cast<size_t>(i);
    ++since_[slot];
    // An agent on a real link is neither rescaled nor put on the waiting list, so the loop at the
    // end cannot turn it into a walking one.
    if (a->state != DT_CROWDAGENT_STATE_WALKING) {
      since_[slot] = 0;
    } else if (InTurn(i, detail_[slot])) {
      // since_ already includes this update: an agent that sat out three is rescaled to 4 here.
      Rescale(i, since_[slot]);
      since_[slot] = 0;
      any = true;
    } else {
      a->state = DT_CROWDAGENT_STATE_OFFMESH;
      waiting_.push_back(i);
    }
  }
  if (any) crowd_->update(delta, nullptr);
  // Must follow directly, or the next Update would take these agents for ones on a link and reset
  // their count.
  for (int i : waiting_) crowd_->getEditableAgent(i)->state = DT_CROWDAGENT_STATE_WALKING;
}

// True after an Update for agents that had their turn or were not walking; those made to wait have
// a count of at least 1.
bool NavCrowd::Stepped(int index) const { return since_[static_cast<size_t>(index)] == 0; }

}  // namespace engine
