/*
 * Holds the Detour mesh tile by tile and answers nearest-point and path queries on it. Init must
 * succeed first: it sizes the mesh and ties the query to it, and on failure both pointers are null
 * again. The map of tiles mirrors what Detour holds, and also remembers the hash of tiles with
 * nothing walkable, which have no Detour reference. SetTile and RemoveTile change the two
 * together, and FindPath relies on FindNearest for its end polygons.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

#include "engine/nav/NavArea.h"

namespace engine {
namespace {

constexpr int kQueryNodes = 2048;

// The smallest number of bits that can number `count` things: 1 gives 0, 100 gives 7, and 128
// still gives 7.
int Bits(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

Vec3 Vertex(const dtMeshTile& tile, unsigned short index) {
  const float* v = &tile.verts[index * 3];
  return {v[0], v[1], v[2]};
}

// A polygon's edge at a tile border has a link only where a polygon of the neighbouring tile meets
// it, so the list tells whether the mesh goes on there.
bool EdgeLinked(const dtMeshTile& tile, const dtPoly& poly, int edge) {
  for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next)
    if (tile.links[k].edge == edge) return true;
  return false;
}

void AddTilePolygons(const dtMeshTile& tile, NavDebugMesh& out) {
  for (int i = 0; i < tile.header->polyCount; ++i) {
    const dtPoly& poly = tile.polys[i];
    if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
    NavDebugMesh::Polygon polygon;
    polygon.area = NavAreaOfDetour(poly.getArea());
    for (int j = 0; j < poly.vertCount; ++j) polygon.vertices.push_back(Vertex(tile, poly.verts[j]));
    for (int j = 0; j < poly.vertCount; ++j) {
      // Detour stores 0 for no neighbour, the neighbour's index plus one within the tile, or a
      // value with DT_EXT_LINK at a tile border. In polygon 5 a value of 3 means polygon 2, which
      // has already drawn the edge.
      unsigned short neighbour = poly.neis[j];
      bool external = (neighbour & DT_EXT_LINK) != 0;
      bool boundary = neighbour == 0 || (external && !EdgeLinked(tile, poly, j));
      // Inner edges are shared by two polygons: draw them once.
      if (!boundary && !external && neighbour - 1 < i) continue;
      out.segments.push_back({polygon.vertices[static_cast<size_t>(j)],
                              polygon.vertices[static_cast<size_t>((j + 1) % poly.vertCount)], boundary});
    }
    out.polygons.push_back(std::move(polygon));
  }
}

}  // namespace

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() { Free(); }

// Detour's free functions accept null, so this also serves the first Init and one that failed
// halfway.
void NavMesh::Free() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  query_ = nullptr;
  mesh_ = nullptr;
  tiles_.clear();
}

bool NavMesh::Init(const NavBuildSettings& settings) {
  Free();
  int tileBits = Bits(std::max(settings.maxTiles, 1));
  // Tile and polygon numbers share 22 bits: 1000 tiles take 10 and leave 12, which is 4096
  // polygons a tile. More than 65536 tiles leave fewer than 6 bits and are refused.
  int polyBits = std::min(22 - tileBits, 16);  // Detour keeps at least 10 bits of salt
  if (polyBits < 6) return false;
  maxPolysPerTile_ = 1 << polyBits;
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  params.tileWidth = params.tileHeight = settings.TileWorldSize();
  params.maxTiles = 1 << tileBits;
  params.maxPolys = maxPolysPerTile_;
  mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (!mesh_ || !query_ || dtStatusFailed(mesh_->init(&params)) || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
    Free();
    return false;
  }
  return true;
}

// The header is checked before the old tile is touched, so data that fails a check leaves the mesh
// as it was. After RemoveTile there is no way back: if Detour refuses the tile, the key ends up
// empty.
bool NavMesh::SetTile(NavTileKey key, uint64_t hash, const std::vector<unsigned char>& data, std::string& error) {
  if (!data.empty()) {
    dtMeshHeader header;
    if (data.size() < sizeof header) return error = "tile data too short", false;
    std::memcpy(&header, data.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
      return error = "not Detour tile data", false;
    if (header.x != key.x || header.y != key.z) return error = "tile data for another tile", false;
    if (header.polyCount > maxPolysPerTile_)
      return error = "too many polygons in one tile (" + std::to_string(header.polyCount) + ")", false;
  }
  RemoveTile(key);
  Tile& tile = tiles_[key];
  tile.hash = hash;
  // The entry stays with reference 0, so TileHash still knows which input gave an empty tile.
  if (data.empty()) return true;
  auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
  std::memcpy(copy, data.data(), data.size());
  dtTileRef ref = 0;
  // DT_TILE_FREE_DATA hands the copy to Detour, which frees it with the tile. Only when addTile
  // fails is it still ours to free.
  dtStatus status = mesh_->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, &ref);
  if (dtStatusFailed(status)) {
    dtFree(copy);
    tiles_.erase(key);
    return error = "Detour refused the tile", false;
  }
  tile.ref = ref;
  return true;
}

void NavMesh::RemoveTile(NavTileKey key) {
  auto it = tiles_.find(key);
  if (it == tiles_.end()) return;
  if (it->second.ref) mesh_->removeTile(static_cast<dtTileRef>(it->second.ref), nullptr, nullptr);
  tiles_.erase(it);
}

bool NavMesh::TileHash(NavTileKey key, uint64_t& hash) const {
  auto it = tiles_.find(key);
  if (it == tiles_.end()) return false;
  hash = it->second.hash;
  return true;
}

std::vector<NavTileKey> NavMesh::TileKeys() const {
  std::vector<NavTileKey> keys;
  for (const auto& [key, tile] : tiles_) keys.push_back(key);
  return keys;
}

int NavMesh::polygonTileCount() const {
  return static_cast<int>(std::count_if(tiles_.begin(), tiles_.end(), [](const auto& t) { return t.second.ref != 0; }));
}

bool NavMesh::FindNearest(Vec3 position, Vec3 halfExtents, const dtQueryFilter& filter, Vec3& point,
                          uint64_t* polygon) const {
  if (!query_) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with reference 0 when nothing lies in the box, so both are checked. On
  // failure `point` and `polygon` keep their values.
  if (dtStatusFailed(query_->findNearestPoly(&position.x, &halfExtents.x, &filter, &ref, nearest)) || !ref)
    return false;
  point = Vec3(nearest[0], nearest[1], nearest[2]);
  if (polygon) *polygon = ref;
  return true;
}

bool NavMesh::FindPath(Vec3 start, Vec3 end, Vec3 halfExtents, const dtQueryFilter& filter,
                       std::vector<Vec3>& corners) const {
  corners.clear();
  uint64_t fromRef = 0, toRef = 0;
  Vec3 a, b;
  if (!FindNearest(start, halfExtents, filter, a, &fromRef) || !FindNearest(end, halfExtents, filter, b, &toRef))
    return false;
  const auto from = static_cast<dtPolyRef>(fromRef), to = static_cast<dtPolyRef>(toRef);
  // A longer way is cut to its first 256 polygons and still counts as a success, so it is then
  // treated as a partial way.
  constexpr int kMaxPolys = 256;
  dtPolyRef polys[kMaxPolys];
  int polyCount = 0;
  if (dtStatusFailed(query_->findPath(from, to, &a.x, &b.x, &filter, polys, &polyCount, kMaxPolys)) || polyCount == 0)
    return false;
  // A partial way ends at the nearest point of its last polygon.
  Vec3 last = b;
  if (polys[polyCount - 1] != to) query_->closestPointOnPoly(polys[polyCount - 1], &b.x, &last.x, nullptr);
  constexpr int kMaxCorners = 64;
  float points[kMaxCorners * 3];
  int count = 0;
  if (dtStatusFailed(query_->findStraightPath(&a.x, &last.x, polys, polyCount, points, nullptr, nullptr, &count, kMaxCorners)))
    return false;
  corners.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) corners.emplace_back(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
  return !corners.empty();
}

NavDebugMesh NavMesh::DebugView() const {
  NavDebugMesh out;
  if (!mesh_) return out;
  // The const reference selects Detour's public getTile; the non-const overload is private.
  const dtNavMesh& mesh = *mesh_;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) AddTilePolygons(*tile, out);
  }
  return out;
}

}  // namespace engine
