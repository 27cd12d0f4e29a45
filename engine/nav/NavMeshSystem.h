#pragma once
// The navigation of one world: bakes the mesh from the NavGeometry of loaded
// scenes (tile by tile, reusing tiles cached in the data folder), runs the
// crowd and moves the objects of NavAgent components.
//
// In the frame: at the start (BeginFrame) scenes loaded, unloaded or changed
// since the last frame have their tiles baked or dropped; in the animation
// phase (Animate, after the frame calls, invocations and sequences that set
// destinations, before the late-frame calls) the crowd advances by the scaled
// frame time and the agents' objects are moved and turned. A time scale of 0
// freezes the crowd.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/nav/NavBaker.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavDebugMesh.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSources.h"

namespace engine {

class NavAgent;
class Scene;
class SceneObject;
class World;

class NavMeshSystem : public WorldSystem {
 public:
  /// The world's navigation, made on first use (agents already enabled join it).
  static NavMeshSystem& Attach(World& world);
  /// Ends the world's navigation; its agents go off the mesh.
  static void Detach(World& world);
  /// The world's navigation, or null.
  static NavMeshSystem* Find(const World& world);

  ~NavMeshSystem() override;
  NavMeshSystem(const NavMeshSystem&) = delete;
  NavMeshSystem& operator=(const NavMeshSystem&) = delete;

  // Settings.
  /// Changes how tiles are baked and rebakes them all.
  void SetBuildSettings(const NavBuildSettings& settings);
  const NavBuildSettings& buildSettings() const { return settings_; }
  /// Resizes the crowd; agents are put back where they stand, without paths.
  void SetCrowdSettings(const NavCrowdSettings& settings);
  const NavCrowdSettings& crowdSettings() const { return crowdSettings_; }
  /// Cost of a metre of an area when planning paths (1 unless set; Jump 2).
  void SetAreaCost(int area, float cost) { crowd_.SetAreaCost(area, cost); }
  /// Whether baked tiles are cached in the data folder, and on how many threads they bake.
  void SetBakeOptions(const NavBakeOptions& options) { bakeOptions_ = options; }

  // Baking.
  /// Bakes scenes loaded or changed since the last call and drops the tiles of
  /// unloaded ones (runs at the start of every frame).
  void SyncScenes();
  /// Adds or replaces geometry that belongs to no scene (tools, tests); false
  /// with a log line when the mesh is malformed.
  bool AddMesh(const std::string& name, const NavInputMesh& mesh);
  void RemoveMesh(const std::string& name);
  /// A NavGeometry of this scene was switched on or off.
  void GeometryChanged(const Scene* scene);
  const NavBakeStats& bakeStats() const { return stats_; }
  /// Tiles that hold walkable polygons.
  int tileCount() const { return mesh_.polygonTileCount(); }

  // Queries.
  /// The nearest point of the mesh within `maxDistance` on the areas of `areaMask`.
  bool SamplePosition(Vec3 position, float maxDistance, int areaMask, Vec3& hit) const;
  /// The corners of the walkable way from `from` to `to` on the areas of
  /// `areaMask`, at the crowd's area costs (see NavMesh::FindPath).
  bool CalculatePath(Vec3 from, Vec3 to, float maxDistance, int areaMask, std::vector<Vec3>& corners) const;
  /// The mesh as polygons and line segments, for drawing.
  NavDebugMesh DebugView() const { return mesh_.DebugView(); }
  NavMesh& mesh() { return mesh_; }
  NavCrowd& crowd() { return crowd_; }
  /// Agents in the crowd (on the mesh).
  int crowdAgentCount() const { return crowd_.activeCount(); }
  /// Where steering detail can be seen (the player): agents beyond the crowd's
  /// detailRadius of it neither avoid others ahead of time nor cut corners by
  /// sight, which is most of their cost. Without a focus every agent gets it all.
  void SetDetailFocus(std::optional<Vec3> focus) { detailFocus_ = focus; }
  /// The radius of full detail now (NavCrowdSettings::detailRadius, or less in
  /// a crowd denser than maxFullDetail allows), and how many agents were in it.
  float detailRadius() const { return detailRadius_; }
  int fullDetailCount() const { return fullDetailCount_; }

  /// Advances the crowd and moves the agents' objects (runs in Animate).
  void UpdateCrowd(float delta);

  void BeginFrame(float unscaledDelta) override;
  void Animate(float delta) override;

 private:
  friend class NavAgent;
  explicit NavMeshSystem(World& world);

  // Agents.
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  /// Puts an agent in the crowd at the mesh point nearest `position`; with
  /// `keepPath` it heads on for its destination. False when no mesh is near.
  bool PlaceAgent(NavAgent& agent, Vec3 position, bool keepPath);
  void TakeOutOfCrowd(NavAgent& agent);
  /// Gives an agent full steering detail near the focus and less beyond.
  void ApplyDetail(NavAgent& agent, Vec3 position);
  /// Shrinks the radius of full detail while too many agents are in it, and
  /// lets it grow back once there is room.
  void FitDetailRadius();
  /// After tiles changed: agents off the mesh, or on polygons that went away, are placed again.
  void RefreshAgents();
  void ResetMeshAndCrowd();

  // Tiles.
  std::vector<NavInputMesh> CollectScene(const Scene& scene) const;
  void RebuildTiles(const NavSources::TileSet& tiles);

  World& world_;
  NavBuildSettings settings_;
  NavCrowdSettings crowdSettings_;
  NavMesh mesh_;
  NavCrowd crowd_;
  NavSources sources_;
  NavBakeStats stats_;
  NavBakeOptions bakeOptions_;
  std::vector<NavAgent*> agents_;
  struct SceneSource {
    const Scene* scene;
    std::string name;
  };
  std::vector<SceneSource> scenes_;
  std::set<const Scene*> dirtyScenes_;
  int nextSourceId_ = 0;
  bool warnedFull_ = false;
  std::optional<Vec3> detailFocus_;
  float detailRadius_ = NavCrowdSettings{}.detailRadius;
  int fullDetailCount_ = 0;
};

}  // namespace engine
