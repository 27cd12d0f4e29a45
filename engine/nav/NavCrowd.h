#pragma once
// DetourCrowd for the agents of a world: steering, avoidance of each other and
// path following, plus one query filter per distinct area mask in use.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavArea.h"

class dtCrowd;
class dtQueryFilter;
class dtNavMesh;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace engine {

/// The settings of one agent the crowd steers by.
struct NavAgentParams {
  float radius = 0.5f;
  float height = 2;
  float speed = 3.5f;
  float acceleration = 8;
  int areaMask = kNavAllAreas;
  friend bool operator==(const NavAgentParams&, const NavAgentParams&) = default;
};

/// How the crowd is sized and how far agents and destinations may be from the
/// mesh and still find it.
struct NavCrowdSettings {
  /// Room for this many agents at first; a full crowd doubles its room as
  /// more join (agents keep their paths and their pace through it).
  int maxAgents = 512;
  float maxAgentRadius = 2;
  Vec3 placementExtents{1, 2, 1};    // half size of the box searched around an agent
  Vec3 destinationExtents{4, 8, 4};  // ... and around a destination
  /// How far from the detail focus (NavMeshSystem::SetDetailFocus) agents are
  /// steered in full detail.
  float detailRadius = 40;
  /// At most about this many agents are steered in full detail: in a denser
  /// crowd the radius shrinks (to no less than a quarter) until they fit.
  int maxFullDetail = 120;
  /// Agents outside it are stepped every this many updates, in turns, each
  /// with the time since its last step (1: every update).
  int farStepInterval = 4;
  /// ... and those of them nobody sees (NavAgent::inSight) every this many
  /// (at least farStepInterval).
  int unseenStepInterval = 16;
};

/// How closely the crowd steers an agent.
enum class NavDetail : uint8_t {
  Full,    // every update, avoiding the others ahead of time
  Far,     // every farStepInterval updates, keeping its distance only
  Unseen,  // as Far, every unseenStepInterval updates (its object moves at its steps only)
};

class NavCrowd {
 public:
  NavCrowd();
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  /// Empties the crowd and sizes it for `maxAgents` agents up to `maxAgentRadius`;
  /// agents out of full detail are stepped every `farStepInterval` updates,
  /// unseen ones every `unseenStepInterval` (at least `farStepInterval`).
  bool Init(dtNavMesh& mesh, int maxAgents, float maxAgentRadius, int farStepInterval = 1,
            int unseenStepInterval = 1);
  bool ready() const { return crowd_ != nullptr; }
  int maxAgents() const { return maxAgents_; }
  int activeCount() const { return active_; }

  /// Cost of walking a metre of an area (1 unless set); applies to every mask.
  void SetAreaCost(int area, float cost);
  float AreaCost(int area) const { return areaCosts_[static_cast<size_t>(area)]; }
  /// The filter for an area mask (shared by every agent with that mask).
  const dtQueryFilter& FilterFor(int areaMask);
  /// A filter for one-off queries with this mask (no crowd slot used).
  void MakeFilter(int areaMask, dtQueryFilter& filter) const;

  /// A new agent at a point on the mesh; a full crowd grows to make room (-1
  /// only when Detour cannot make a crowd that large).
  int Add(Vec3 position, const NavAgentParams& params);
  void Remove(int index);
  void SetParams(int index, const NavAgentParams& params);
  /// Full detail: the agent avoids the others ahead of time and cuts corners it
  /// can see past. Without, it follows its corridor and keeps its distance only.
  void SetDetail(int index, NavDetail detail);
  NavDetail Detail(int index) const { return detail_[static_cast<size_t>(index)]; }
  bool RequestTarget(int index, uint64_t polygon, Vec3 position);
  void ResetTarget(int index);
  const dtCrowdAgent& Agent(int index) const;
  /// The agent's velocity in metres per second (Detour's is scaled, see Update).
  Vec3 Velocity(int index) const;
  /// Steps the agents in full detail by `delta`, and the turn's share of the
  /// others by the time since their last step. The others stand still meanwhile,
  /// so that agents keep apart from everyone, stepped or not.
  void Update(float delta);
  /// Whether the last update stepped this agent.
  bool Stepped(int index) const;
  /// How many updates the agent's last step covered.
  int Covered(int index) const { return scale_[static_cast<size_t>(index)]; }

 private:
  int FilterIndex(int areaMask);
  /// Moves every agent into a crowd with room for `maxAgents`, each in the
  /// slot it had, with its corridor, target and velocity.
  bool Grow(int maxAgents);
  int Interval(NavDetail detail) const;
  bool InTurn(int index, NavDetail detail) const {
    auto interval = static_cast<uint64_t>(Interval(detail));
    return static_cast<uint64_t>(index) % interval == turn_ % interval;
  }
  /// Scales an agent's speed and acceleration for a step that covers `updates`
  /// updates, and its velocity with them.
  void Rescale(int index, int updates);
  void Fill(const NavAgentParams& params, int updates, dtCrowdAgentParams& out);
  void ApplyCosts(dtQueryFilter& filter) const;

  dtCrowd* crowd_ = nullptr;
  dtNavMesh* mesh_ = nullptr;
  float maxAgentRadius_ = 0;
  int maxAgents_ = 0;
  int active_ = 0;
  std::array<float, kNavAreaCount> areaCosts_;
  std::array<int, 16> filterMasks_;
  int filterCount_ = 0;
  bool warnedFilters_ = false;
  int farInterval_ = 1;
  int unseenInterval_ = 1;
  uint64_t turn_ = 0;  // counts updates: an agent's turn is when index % interval matches
  std::vector<NavDetail> detail_;  // per agent slot: how it is stepped
  std::vector<int> since_;         // ... updates since its last step (0: stepped in the last)
  std::vector<int> scale_;         // ... the updates its last step covered
  std::vector<int> waiting_;       // agents held still during one step
};

}  // namespace engine
