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

constexpr unsigned char kLowDetail = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
constexpr unsigned char kFullDetail = kLowDetail | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;

}  // namespace

NavCrowd::NavCrowd() {
  areaCosts_.fill(1);
  areaCosts_[static_cast<size_t>(NavArea::Jump)] = 2;
}

NavCrowd::~NavCrowd() {
  LiveCounts::agents -= active_;
  dtFreeCrowd(crowd_);
}

bool NavCrowd::Init(dtNavMesh& mesh, int maxAgents, float maxAgentRadius, int farStepInterval) {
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
  farInterval_ = std::max(1, farStepInterval);
  turn_ = 0;
  full_.assign(static_cast<size_t>(maxAgents), true);
  dtObstacleAvoidanceParams avoidance = AvoidanceParams();
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  FilterIndex(kNavAllAreas);
  return true;
}

void NavCrowd::ApplyCosts(dtQueryFilter& filter) const {
  for (int area = 0; area < kNavAreaCount; ++area)
    filter.setAreaCost(NavDetourArea(area), areaCosts_[static_cast<size_t>(area)]);
}

void NavCrowd::SetAreaCost(int area, float cost) {
  if (area < 0 || area >= kNavAreaCount || !(cost >= 1)) {
    Log::Warning("navigation: area ", area, " cost ", cost, " ignored (areas 0..15, costs of at least 1)");
    return;
  }
  areaCosts_[static_cast<size_t>(area)] = cost;
  for (int i = 0; crowd_ && i < filterCount_; ++i) ApplyCosts(*crowd_->getEditableFilter(i));
}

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

const dtQueryFilter& NavCrowd::FilterFor(int areaMask) { return *crowd_->getFilter(FilterIndex(areaMask)); }

void NavCrowd::Fill(const NavAgentParams& params, dtCrowdAgentParams& p) {
  p.radius = params.radius;
  p.height = params.height;
  p.maxAcceleration = params.acceleration;
  p.maxSpeed = params.speed;
  p.collisionQueryRange = params.radius * 8;
  p.pathOptimizationRange = params.radius * 30;
  p.queryFilterType = static_cast<unsigned char>(FilterIndex(params.areaMask));
}

int NavCrowd::Add(Vec3 position, const NavAgentParams& params) {
  dtCrowdAgentParams p{};
  Fill(params, p);
  p.separationWeight = 2;
  p.updateFlags = kFullDetail;
  int index = crowd_->addAgent(&position.x, &p);
  if (index >= 0) {
    full_[static_cast<size_t>(index)] = true;
    ++active_;
    ++LiveCounts::agents;
  }
  return index;
}

void NavCrowd::Remove(int index) {
  crowd_->removeAgent(index);
  --active_;
  --LiveCounts::agents;
}

void NavCrowd::SetParams(int index, const NavAgentParams& params) {
  dtCrowdAgentParams p = crowd_->getAgent(index)->params;
  Fill(params, p);
  crowd_->updateAgentParameters(index, &p);
}

void NavCrowd::SetDetail(int index, bool full) {
  dtCrowdAgentParams p = crowd_->getAgent(index)->params;
  p.updateFlags = full ? kFullDetail : kLowDetail;
  crowd_->updateAgentParameters(index, &p);
  full_[static_cast<size_t>(index)] = full;
}

bool NavCrowd::RequestTarget(int index, uint64_t polygon, Vec3 position) {
  return crowd_->requestMoveTarget(index, static_cast<dtPolyRef>(polygon), &position.x);
}

void NavCrowd::ResetTarget(int index) { crowd_->resetMoveTarget(index); }

const dtCrowdAgent& NavCrowd::Agent(int index) const { return *crowd_->getAgent(index); }

void NavCrowd::Update(float delta) {
  if (!crowd_ || active_ == 0 || !(delta > 0)) return;
  if (farInterval_ == 1) {
    crowd_->update(delta, nullptr);
    return;
  }
  turn_ = (turn_ + 1) % farInterval_;
  StepOnly(delta, [&](int i) { return !Far(i); });
  StepOnly(delta * static_cast<float>(farInterval_), [&](int i) { return Far(i) && InTurn(i); });
}

template <class Pick>
void NavCrowd::StepOnly(float delta, Pick&& steps) {
  // An agent off the mesh (on a link) is neither steered nor moved by Detour,
  // but others still keep their distance from it.
  waiting_.clear();
  bool any = false;
  for (int i = 0; i < maxAgents_; ++i) {
    dtCrowdAgent* a = crowd_->getEditableAgent(i);
    if (!a->active || a->state != DT_CROWDAGENT_STATE_WALKING) continue;
    if (steps(i)) {
      any = true;
    } else {
      a->state = DT_CROWDAGENT_STATE_OFFMESH;
      waiting_.push_back(i);
    }
  }
  if (any) crowd_->update(delta, nullptr);
  for (int i : waiting_) crowd_->getEditableAgent(i)->state = DT_CROWDAGENT_STATE_WALKING;
}

bool NavCrowd::Stepped(int index) const { return farInterval_ == 1 || !Far(index) || InTurn(index); }

}  // namespace engine
