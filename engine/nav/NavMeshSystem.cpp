/*
 * Gives a world its navigation: a mesh baked from its scenes and added meshes, and a crowd that
 * moves agents over it. BeginFrame compares the loaded scenes with the known sources and rebakes
 * the tiles they touch; Animate then steps the crowd and writes the results to the objects. An
 * agent stays in the agent list while attached, but its crowd index is -1 whenever it has no place
 * on the mesh. Whatever empties the crowd or replaces tiles must be followed by RefreshAgents,
 * which finds such agents a place again.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"

namespace engine {
namespace {

// One world's navigation. The sentinel, a hidden object of that world, tells
// whether the world still exists.
struct Attachment {
  // Only compared as an address, since the world may already be gone.
  const World* world;
  Ref<SceneObject> sentinel;
  // Held by pointer so that the system's address, which the world and the agents keep, survives
  // growth of the list.
  std::unique_ptr<NavMeshSystem> system;
};

std::vector<Attachment>& Attachments() {
  static std::vector<Attachment> attachments;
  return attachments;
}

}  // namespace

// ---- attaching ----------------------------------------------------------------

NavMeshSystem& NavMeshSystem::Attach(World& world) {
  // Attaching twice gives the same system.
  if (NavMeshSystem* existing = Find(world)) return *existing;
  auto system = std::unique_ptr<NavMeshSystem>(new NavMeshSystem(world));
  NavMeshSystem& nav = *system;
  Attachments().push_back({&world, world.CreatePrototype("NavMeshSystem"), std::move(system)});
  world.AddSystem(&nav);
  // Agents enabled before the system existed are picked up here; AddAgent passes over one that
  // already has a system.
  for (NavAgent* agent : world.FindObjectsOfType<NavAgent>())
    if (agent->isActiveAndEnabled()) nav.AddAgent(*agent);
  return nav;
}

void NavMeshSystem::Detach(World& world) {
  NavMeshSystem* nav = Find(world);
  if (!nav) return;
  world.RemoveSystem(nav);
  // Erasing the attachment below destroys the system, so its agents must let go of it first.
  for (NavAgent* agent : nav->agents_) {
    agent->system_ = nullptr;
    agent->crowdIndex_ = agent->slot_ = -1;
  }
  auto& all = Attachments();
  auto it = std::find_if(all.begin(), all.end(), [&](const Attachment& a) { return a.system.get() == nav; });
  world.DestroyImmediate(it->sentinel.Get());
  all.erase(it);
}

// Dead worlds are swept out before the search because a new world may be allocated at an old one's
// address and would otherwise be given its navigation.
NavMeshSystem* NavMeshSystem::Find(const World& world) {
  auto& all = Attachments();
  // Forget the navigation of worlds that are gone without touching them.
  for (auto it = all.begin(); it != all.end();) {
    if (it->sentinel) {
      ++it;
      continue;
    }
    it = all.erase(it);
  }
  for (const Attachment& a : all)
    if (a.world == &world) return a.system.get();
  return nullptr;
}

NavMeshSystem::NavMeshSystem(World& world) : world_(world) { ResetMeshAndCrowd(); }

// Detach has let go of the world and its agents, or the world is gone.
NavMeshSystem::~NavMeshSystem() = default;

// ---- settings ----------------------------------------------------------------

void NavMeshSystem::ResetMeshAndCrowd() {
  // The indices name slots of the crowd that is about to be emptied, so they are dropped without
  // removing the agents one by one.
  for (NavAgent* agent : agents_) agent->crowdIndex_ = -1;
  if (!mesh_.Init(settings_)) Log::Error("navigation: the mesh cannot be laid out with these settings");
  // The crowd is built over the mesh, so the mesh comes first; if its layout failed, detour() is
  // null and the crowd is not initialised.
  if (!mesh_.detour() || !crowd_.Init(*mesh_.detour(), std::max(crowdSettings_.maxAgents, 1),
                                      crowdSettings_.maxAgentRadius, crowdSettings_.farStepInterval,
                                      crowdSettings_.unseenStepInterval))
    Log::Error("navigation: the crowd cannot be made (", crowdSettings_.maxAgents, " agents)");
  warnedFull_ = false;
}

void NavMeshSystem::SetBuildSettings(const NavBuildSettings& settings) {
  settings_ = settings;
  ResetMeshAndCrowd();
  // Init left the mesh empty, so all tiles of the sources are baked again, laid out by the new
  // settings.
  RebuildTiles(sources_.AllTiles(settings_));
  // RebuildTiles refreshes the agents only if the baker returns true. Agents already back on valid
  // polygons are skipped here.
  RefreshAgents();
}

void NavMeshSystem::SetCrowdSettings(const NavCrowdSettings& settings) {
  crowdSettings_ = settings;
  // Starts again from the full radius, dropping any shrinking by FitDetailRadius.
  detailRadius_ = settings.detailRadius;
  for (NavAgent* agent : agents_) agent->crowdIndex_ = -1;
  if (!mesh_.detour() ||
      !crowd_.Init(*mesh_.detour(), std::max(settings.maxAgents, 1), settings.maxAgentRadius, settings.farStepInterval,
                   settings.unseenStepInterval))
    Log::Error("navigation: the crowd cannot be made (", settings.maxAgents, " agents)");
  warnedFull_ = false;
  RefreshAgents();
}

// ---- baking ----------------------------------------------------------------

void NavMeshSystem::GeometryChanged(const Scene* scene) {
  // Only marks the scene, so many changes before the next SyncScenes cost one collection of its
  // geometry.
  if (scene) dirtyScenes_.insert(scene);
}

std::vector<NavInputMesh> NavMeshSystem::CollectScene(const Scene& scene) const {
  std::vector<NavInputMesh> pieces;
  std::string error;
  for (SceneObject* root : scene.RootObjects()) {
    for (NavGeometry* geometry : root->GetComponentsInChildren<NavGeometry>()) {
      NavInputMesh piece;
      geometry->AppendTo(piece);
      // Each piece is checked on its own, so a bad one does not cost the scene its other geometry.
      if (piece.Validate(error))
        pieces.push_back(std::move(piece));
      else
        Log::Warning("navigation: ", geometry->object().Path(), " is left out of the mesh: ", error);
    }
  }
  return pieces;
}

void NavMeshSystem::SyncScenes() {
  NavSources::TileSet touched;
  const auto& live = world_.Scenes();
  auto isLive = [&](const Scene* s) {
    return std::any_of(live.begin(), live.end(), [&](const auto& l) { return l.get() == s && l->isLoaded(); });
  };
  // Scenes gone or unloaded (compared by address only: they may be freed).
  for (auto it = scenes_.begin(); it != scenes_.end();) {
    if (isLive(it->scene)) {
      ++it;
      continue;
    }
    // The source is removed by its stored name, because the scene may no longer exist to be asked
    // for it.
    NavSources::TileSet t = sources_.Remove(it->name, settings_);
    touched.insert(t.begin(), t.end());
    dirtyScenes_.erase(it->scene);
    it = scenes_.erase(it);
  }
  for (const auto& scene : live) {
    if (!scene->isLoaded()) continue;
    auto known = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneSource& s) { return s.scene == scene.get(); });
    if (known != scenes_.end() && !dirtyScenes_.count(scene.get())) continue;
    if (known == scenes_.end()) {
      // The running number keeps scenes of the same name apart, as in "scene Town #3" and "scene
      // Town #4".
      scenes_.push_back({scene.get(), "scene " + scene->name() + " #" + std::to_string(nextSourceId_++)});
      known = scenes_.end() - 1;
    }
    NavSources::TileSet t = sources_.Set(known->name, CollectScene(*scene), settings_);
    touched.insert(t.begin(), t.end());
  }
  dirtyScenes_.clear();
  // Tiles from all scenes are gathered first, so one touched by both a leaving and an arriving
  // scene is baked once.
  if (!touched.empty()) RebuildTiles(touched);
}

bool NavMeshSystem::AddMesh(const std::string& name, const NavInputMesh& mesh) {
  std::string error;
  if (!mesh.Validate(error)) {
    Log::Error("navigation: mesh ", name, " is left out: ", error);
    return false;
  }
  // The prefix keeps these names apart from those of scenes. A mesh that fails validation returns
  // above, leaving an earlier one of the same name in place.
  RebuildTiles(sources_.Set("mesh " + name, {mesh}, settings_));
  return true;
}

void NavMeshSystem::RemoveMesh(const std::string& name) { RebuildTiles(sources_.Remove("mesh " + name, settings_)); }

void NavMeshSystem::RebuildTiles(const NavSources::TileSet& tiles) {
  if (tiles.empty() || !mesh_.detour()) return;
  if (NavBaker::Rebuild(sources_, settings_, tiles, mesh_, bakeOptions_, stats_)) RefreshAgents();
}

// ---- queries ----------------------------------------------------------------

bool NavMeshSystem::SamplePosition(Vec3 position, float maxDistance, int areaMask, Vec3& hit) const {
  dtQueryFilter filter;
  crowd_.MakeFilter(areaMask, filter);
  Vec3 point;
  if (!mesh_.FindNearest(position, Vec3(maxDistance), filter, point)) return false;
  // The search covers a box, whose corners lie farther away than its sides: with maxDistance 2 a
  // corner is about 3.46 away. This check narrows it to a sphere.
  if (glm::distance(point, position) > maxDistance) return false;
  hit = point;
  return true;
}

bool NavMeshSystem::CalculatePath(Vec3 from, Vec3 to, float maxDistance, int areaMask, std::vector<Vec3>& corners) const {
  dtQueryFilter filter;
  crowd_.MakeFilter(areaMask, filter);
  return mesh_.FindPath(from, to, Vec3(maxDistance), filter, corners);
}

// ---- agents ----------------------------------------------------------------

void NavMeshSystem::AddAgent(NavAgent& agent) {
  if (agent.system_) return;
  agent.system_ = this;
  agent.slot_ = static_cast<int>(agents_.size());
  agents_.push_back(&agent);
  // The result is ignored on purpose: an agent off the mesh stays listed, and RefreshAgents tries
  // again after a later bake.
  PlaceAgent(agent, agent.transform().position(), false);
}

void NavMeshSystem::RemoveAgent(NavAgent& agent) {
  if (agent.system_ != this) return;
  TakeOutOfCrowd(agent);
  auto slot = static_cast<size_t>(agent.slot_);
  // The last agent fills the gap, so removal needs no shifting: taking slot 1 of five moves slot 4
  // there. If the agent is itself the last, it is assigned to itself, which is why its own slot is
  // cleared only at the end.
  agents_[slot] = agents_.back();
  agents_[slot]->slot_ = agent.slot_;
  agents_.pop_back();
  agent.system_ = nullptr;
  agent.slot_ = -1;
}

void NavMeshSystem::TakeOutOfCrowd(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) return;
  crowd_.Remove(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

bool NavMeshSystem::PlaceAgent(NavAgent& agent, Vec3 position, bool keepPath) {
  if (!crowd_.ready()) return false;
  NavAgentParams params = agent.DesiredParams();
  Vec3 point;
  // When no point is found the agent still holds its old crowd slot; callers that move or refresh
  // agents then take it out themselves.
  if (!mesh_.FindNearest(position, crowdSettings_.placementExtents, crowd_.FilterFor(params.areaMask), point))
    return false;
  bool headOn = keepPath && agent.hasPath();
  Vec3 destination = agent.destination();
  TakeOutOfCrowd(agent);
  agent.crowdIndex_ = crowd_.Add(point, params);
  agent.applied_ = params;
  // ApplyDetail tells the crowd only about changes, so this must agree with the detail a newly
  // added agent has there.
  agent.detail_ = NavDetail::Full;
  agent.facing_ = false;
  // The object's own position, not the mesh point: otherwise UpdateCrowd would take the gap
  // between them for a move by game code.
  agent.lastPosition_ = agent.transform().position();
  if (agent.crowdIndex_ < 0) {
    if (!warnedFull_) Log::Warning("navigation: the crowd is full (", crowd_.maxAgents(), " agents)");
    warnedFull_ = true;
    return false;
  }
  if (headOn) agent.SetDestination(destination);
  return true;
}

void NavMeshSystem::RefreshAgents() {
  const dtNavMesh* mesh = mesh_.detour();
  if (!mesh || !crowd_.ready()) return;
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ >= 0) {
      const dtCrowdAgent& a = crowd_.Agent(agent->crowdIndex_);
      // Detour references carry a salt that changes when a tile is removed, so an agent on a
      // replaced tile fails this test while those elsewhere keep their corridor.
      if (a.state != DT_CROWDAGENT_STATE_INVALID && mesh->isValidPolyRef(a.corridor.getFirstPoly())) continue;
    }
    if (!PlaceAgent(*agent, agent->transform().position(), true)) TakeOutOfCrowd(*agent);
  }
}

// ---- the frame ----------------------------------------------------------------

void NavMeshSystem::BeginFrame(float) { SyncScenes(); }

void NavMeshSystem::Animate(float delta) { UpdateCrowd(delta); }

void NavMeshSystem::ApplyDetail(NavAgent& agent, Vec3 position) {
  const float radius = detailRadius_;
  // Without a focus the distance is zero, so every agent gets full detail.
  const Vec3 away = detailFocus_ ? position - *detailFocus_ : Vec3(0);
  NavDetail detail = glm::dot(away, away) <= radius * radius ? NavDetail::Full
                     : agent.inSight                         ? NavDetail::Far
                                                             : NavDetail::Unseen;
  // Counted before the early return, so that agents whose detail stays the same are included.
  if (detail == NavDetail::Full) ++fullDetailCount_;
  if (detail == agent.detail_) return;
  crowd_.SetDetail(agent.crowdIndex_, detail);
  agent.detail_ = detail;
}

// Runs after the agents are counted, so a new radius takes effect at the next update. With a limit
// of 120 it shrinks by 5% above 120 agents and grows by 2% below 96; in between it holds, which
// keeps it from swinging. A radius of 40 goes to 38, then 36.1, and never below 10.
void NavMeshSystem::FitDetailRadius() {
  const float full = crowdSettings_.detailRadius;
  const int most = std::max(crowdSettings_.maxFullDetail, 1);
  if (fullDetailCount_ > most)
    detailRadius_ = std::max(detailRadius_ * 0.95f, full * 0.25f);
  else if (fullDetailCount_ * 5 < most * 4)
    detailRadius_ = std::min(detailRadius_ * 1.02f, full);
  // Without a focus the count covers the whole crowd and says nothing about the radius, so it is
  // kept full for when a focus is set.
  if (!detailFocus_) detailRadius_ = full;
}

void NavMeshSystem::UpdateCrowd(float delta) {
  if (delta <= 0 || crowd_.activeCount() == 0) return;
  fullDetailCount_ = 0;
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    // Game code moved the object: the agent follows it.
    Vec3 position = agent->transform().position();
    // PlaceAgent runs only if the object is more than 0.01 from where this system left it. If
    // there is no mesh nearby, the agent leaves the crowd and the object stays where it was put.
    if (glm::distance(position, agent->lastPosition_) > 0.01f && !PlaceAgent(*agent, position, true)) {
      TakeOutOfCrowd(*agent);
      continue;
    }
    agent->ApplyParams();
    ApplyDetail(*agent, position);
  }
  FitDetailRadius();
  crowd_.Update(delta);
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent& a = crowd_.Agent(agent->crowdIndex_);
    if (a.state == DT_CROWDAGENT_STATE_INVALID) {
      TakeOutOfCrowd(*agent);  // the mesh went away beneath it
      continue;
    }
    const int index = agent->crowdIndex_;
    const bool stepped = crowd_.Stepped(index);
    const bool unseen = crowd_.Detail(index) == NavDetail::Unseen;
    // Nobody sees it: it moves at its steps only, and what follows its object
    // (the physics) need not follow it in between.
    if (!stepped && unseen) continue;
    // Any other agent out of its turn goes on at its last velocity until its next step.
    Vec3 velocity = crowd_.Velocity(index);
    // Only x and z are carried on, and the height waits for the next step: at 3 metres per second
    // and a delta of 0.02 the object moves 0.06. The crowd's own position catches up when a step
    // covers the elapsed time.
    Vec3 position = stepped ? Vec3(a.npos[0], a.npos[1], a.npos[2])
                            : agent->lastPosition_ + Vec3(velocity.x, 0, velocity.z) * delta;
    agent->transform().SetPosition(position);
    // Read back rather than copied, so rounding in the transform is not mistaken for a move by
    // game code.
    agent->lastPosition_ = agent->transform().position();
    // Between its steps an agent's velocity stays: once it faces it, it goes on so.
    if (stepped || !agent->facing_) agent->FaceMotion(unseen ? delta * static_cast<float>(crowd_.Covered(index)) : delta);
  }
}

}  // namespace engine
