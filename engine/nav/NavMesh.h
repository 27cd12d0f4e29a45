#pragma once
// The tiled Detour navigation mesh of a world and the query used to find
// places on it. Tiles come and go as scenes load and unload.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavDebugMesh.h"
#include "engine/nav/NavTileInput.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Starts empty, laid out for these settings.
  bool Init(const NavBuildSettings& settings);
  dtNavMesh* detour() const { return mesh_; }

  /// Puts a baked tile in place of whatever was at its key (empty data: nothing
  /// walkable there). False with a message for data Detour refuses.
  bool SetTile(NavTileKey key, uint64_t hash, const std::vector<unsigned char>& data, std::string& error);
  void RemoveTile(NavTileKey key);
  /// The input hash of the tile at a key, if one was set.
  bool TileHash(NavTileKey key, uint64_t& hash) const;
  std::vector<NavTileKey> TileKeys() const;
  /// Tiles holding polygons.
  int polygonTileCount() const;

  /// The nearest point on the mesh within `halfExtents` of `position` that the
  /// filter allows; false when there is none.
  bool FindNearest(Vec3 position, Vec3 halfExtents, const dtQueryFilter& filter, Vec3& point,
                   uint64_t* polygon = nullptr) const;
  /// The corners of the shortest walkable way from `start` to `end` (both
  /// taken to the nearest mesh point within `halfExtents`), from the start to
  /// the end point itself; the way ends as near as it gets when the end cannot
  /// be reached. False when either point is off the mesh.
  bool FindPath(Vec3 start, Vec3 end, Vec3 halfExtents, const dtQueryFilter& filter, std::vector<Vec3>& corners) const;
  /// The polygons and edges, for drawing.
  NavDebugMesh DebugView() const;

 private:
  struct Tile {
    uint64_t hash = 0;
    uint64_t ref = 0;  // 0: nothing walkable
  };
  void Free();

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  int maxPolysPerTile_ = 0;
  std::map<NavTileKey, Tile> tiles_;
};

}  // namespace engine
