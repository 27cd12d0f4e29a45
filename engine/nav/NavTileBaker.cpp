/*
 * Runs one tile's triangles and volumes through the Recast stages in a fixed order: configuration,
 * voxels, compact heightfield, regions, contours, polygons, detail mesh, Detour tile. Each stage
 * reads what earlier ones produced, and a failing stage ends the bake with its name plus whatever
 * Recast logged. Working state lives in locals of Bake and the Recast objects sit in owning
 * pointers, so an early return releases them. A tile left without contours or polygons is a
 * success with empty data, not an error.
 */
#include "engine/nav/NavTileBaker.h"

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// Gathers Recast's warnings and errors as text, which Bake appends to the name of the stage that
// failed. Timers are off because nothing here reads them.
class Context : public rcContext {
 public:
  Context() : rcContext(true) { enableTimer(false); }
  std::string messages;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_PROGRESS) return;
    if (!messages.empty()) messages += "; ";
    messages.append(message, static_cast<size_t>(length));
  }
};

// One overload per Recast type, so Owned releases each object with its matching rcFree function.
// Holding another Recast type in Owned needs an overload here first.
struct Free {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

// Turns settings in world units into Recast's cell counts and places the tile's grid in the world.
// Needs at least one vertex, because the height scan starts from the first one; Bake returns
// earlier for input without triangles.
rcConfig MakeConfig(const NavTileInput& input, const NavBuildSettings& s) {
  rcConfig c;
  std::memset(&c, 0, sizeof c);
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up while climb rounds down, so the agent is not taken for smaller or
  // more agile than set. With a cell height of 0.2, a height of 1.7 becomes 9 cells and a climb of
  // 0.5 becomes 2.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.edgeMaxLength / c.cs);
  c.maxSimplificationError = s.edgeMaxError;
  // Region sizes are side lengths in cells and Recast wants areas, so a size of 8 becomes 64
  // cells.
  c.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  c.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  c.maxVertsPerPoly = std::clamp(s.vertsPerPoly, 3, DT_VERTS_PER_POLYGON);
  c.tileSize = s.tileSize;
  c.borderSize = s.BorderCells();
  // The grid holds the tile plus a border on both sides: 64 cells with a border of 5 make 74. The
  // border lets erosion and regions see the neighbours' geometry, so that edges meet across tiles.
  c.width = c.height = c.tileSize + c.borderSize * 2;
  c.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : c.cs * s.detailSampleDistance;
  c.detailSampleMaxError = c.ch * s.detailSampleMaxError;
  float size = s.TileWorldSize(), border = static_cast<float>(c.borderSize) * c.cs;
  // With a tile size of 16 and a border of 1.5, key 2 spans 30.5 to 49.5.
  c.bmin[0] = static_cast<float>(input.key.x) * size - border;
  c.bmin[2] = static_cast<float>(input.key.z) * size - border;
  c.bmax[0] = static_cast<float>(input.key.x + 1) * size + border;
  c.bmax[2] = static_cast<float>(input.key.z + 1) * size + border;
  float low = input.vertices[1], high = low;
  for (size_t i = 1; i < input.vertices.size(); i += 3) {
    low = std::min(low, input.vertices[i]);
    high = std::max(high, input.vertices[i]);
  }
  // Voxel tops round up: with the base just above a multiple of the cell
  // height, floors at such heights come out where they are, not a cell higher.
  c.bmin[1] = (std::floor(low / c.ch) - 1 + 0.01f) * c.ch;
  c.bmax[1] = high + s.agentHeight;  // room above the highest floor
  return c;
}

// Sets the area of the cells inside a volume's footprint between two heights. An inverted range is
// skipped: a non-blocking volume from 0 to 0.3 with a climb of 0.5 has nothing to block below its
// top, as its upper limit would be -0.2.
void Mark(Context& ctx, const NavVolume& v, float minY, float maxY, unsigned char area, rcCompactHeightfield& chf) {
  if (maxY < minY) return;
  std::vector<float> verts;
  for (Vec2 p : v.footprint) verts.insert(verts.end(), {p.x, 0.0f, p.y});
  rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(v.footprint.size()), minY, maxY, area, chf);
}

// The voxel stages up to a compact heightfield with blocked, eroded and painted areas.
Owned<rcCompactHeightfield> BuildCompact(Context& ctx, const NavTileInput& input, const NavBuildSettings& s,
                                         const rcConfig& c) {
  Owned<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return nullptr;
  int vertexCount = static_cast<int>(input.vertices.size() / 3);
  int triangleCount = static_cast<int>(input.triangles.size() / 3);
  // A copy, because the next call clears the area of triangles that are too steep. Those triangles
  // are still rasterized, so they stay obstacles.
  std::vector<unsigned char> areas = input.areas;
  rcClearUnwalkableTriangles(&ctx, c.walkableSlopeAngle, input.vertices.data(), vertexCount, input.triangles.data(),
                             triangleCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, input.vertices.data(), vertexCount, input.triangles.data(), areas.data(),
                            triangleCount, *solid, c.walkableClimb))
    return nullptr;
  // This filter makes low steps walkable again and would undo the ledge filter's work if it ran
  // after it.
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

  Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf)) return nullptr;
  // Solid parts go before erosion, so that agents keep their radius from them.
  for (const NavVolume& v : input.volumes) {
    // A blocking volume loses its whole height. Another one is solid only up to one climb below
    // its top, so the top stays walkable: from 0 to 2 with a climb of 0.5, it blocks 0 to 1.5 and
    // is painted from 1.5 to 2.5 below.
    if (v.blocks)
      Mark(ctx, v, v.minY, v.maxY, RC_NULL_AREA, *chf);
    else
      Mark(ctx, v, v.minY, v.maxY - s.agentMaxClimb, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return nullptr;
  // Painting skips cells that are already null, so it can't reopen blocked or eroded ground. Where
  // bands overlap, the later volume wins.
  for (const NavVolume& v : input.volumes)
    if (!v.blocks) Mark(ctx, v, v.maxY - s.agentMaxClimb, v.maxY + s.agentMaxClimb, NavDetourArea(v.area), *chf);
  return chf;
}

bool BuildRegions(Context& ctx, const NavBuildSettings& s, const rcConfig& c, rcCompactHeightfield& chf) {
  // Watershed needs the distance field first; the other two work straight from the compact
  // heightfield. A value outside the enum ends as a failed stage.
  switch (s.partition) {
    case NavPartition::Watershed:
      return rcBuildDistanceField(&ctx, chf) &&
             rcBuildRegions(&ctx, chf, c.borderSize, c.minRegionArea, c.mergeRegionArea);
    case NavPartition::Monotone:
      return rcBuildRegionsMonotone(&ctx, chf, c.borderSize, c.minRegionArea, c.mergeRegionArea);
    case NavPartition::Layers:
      return rcBuildLayerRegions(&ctx, chf, c.borderSize, c.minRegionArea);
  }
  return false;
}

bool CreateTileData(const NavTileInput& input, const NavBuildSettings& s, const rcConfig& c, rcPolyMesh& mesh,
                    const rcPolyMeshDetail& detail, std::vector<unsigned char>& data) {
  // Detour filters test these flags, so each polygon gets the bit of its area, cut to Detour's 16
  // bits. This must happen before the tile is created, which copies the flags.
  for (int i = 0; i < mesh.npolys; ++i)
    mesh.flags[i] = mesh.areas[i] > 0 ? static_cast<unsigned short>(NavAreaBit(NavAreaOfDetour(mesh.areas[i])) & 0xffff) : 0;
  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof p);
  p.verts = mesh.verts;
  p.vertCount = mesh.nverts;
  p.polys = mesh.polys;
  p.polyAreas = mesh.areas;
  p.polyFlags = mesh.flags;
  p.polyCount = mesh.npolys;
  p.nvp = mesh.nvp;
  p.detailMeshes = detail.meshes;
  p.detailVerts = detail.verts;
  p.detailVertsCount = detail.nverts;
  p.detailTris = detail.tris;
  p.detailTriCount = detail.ntris;
  // Detour takes the agent's sizes in world units, not the cell counts held in the config.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  p.tileX = input.key.x;
  p.tileY = input.key.z;
  p.tileLayer = 0;
  // The mesh bounds are used because Recast has already taken the border off them, unlike those in
  // the config.
  rcVcopy(p.bmin, mesh.bmin);
  rcVcopy(p.bmax, mesh.bmax);
  p.cs = c.cs;
  p.ch = c.ch;
  p.buildBvTree = true;
  unsigned char* raw = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &raw, &size)) return false;
  // Copied out because Detour allocated the buffer and it has to go back through dtFree.
  data.assign(raw, raw + size);
  dtFree(raw);
  return true;
}

}  // namespace

bool NavTileBaker::Bake(const NavTileInput& input, const NavBuildSettings& s, std::vector<unsigned char>& data,
                        std::string& error) {
  // Cleared first, so a failed or empty bake leaves no earlier tile in the caller's buffer.
  data.clear();
  if (input.empty()) return true;
  Context ctx;
  rcConfig c = MakeConfig(input, s);
  auto fail = [&](const char* stage) {
    error = std::string(stage) + (ctx.messages.empty() ? "" : ": " + ctx.messages);
    return false;
  };
  Owned<rcCompactHeightfield> chf = BuildCompact(ctx, input, s, c);
  if (!chf) return fail("voxelising failed");
  if (!BuildRegions(ctx, s, c, *chf)) return fail("building regions failed");
  Owned<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *contours))
    return fail("building contours failed");
  if (contours->nconts == 0) return true;
  Owned<rcPolyMesh> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *mesh)) return fail("building polygons failed");
  if (mesh->npolys == 0) return true;
  Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, c.detailSampleDist, c.detailSampleMaxError, *detail))
    return fail("building the detail mesh failed");
  if (!CreateTileData(input, s, c, *mesh, *detail, data)) return fail("creating the Detour tile failed");
  return true;
}

}  // namespace engine
