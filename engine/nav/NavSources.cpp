/*
 * Keeps the world's geometry by source name and works out which tiles a change touches and what
 * one tile is baked from. Set and Remove return the tiles whose bordered square a source reached
 * or now reaches; Gather picks out what lies near one tile, orders the parts by content and joins
 * them into a single input with its hash. No tile list is stored: tiles follow from the settings
 * passed in, so those a source reached earlier come out right only with the settings used then.
 */
#include "engine/nav/NavSources.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fnv1a.h"

namespace engine {
namespace {

// Bumped whenever baking changes, so that older cached tiles are not reused.
constexpr uint32_t kBakeVersion = 1;

// A rectangle on the ground plane; height is ignored. Touching edges count as overlap, so geometry
// lying exactly on a border is kept.
struct Bounds {
  float x0, z0, x1, z1;
  bool Overlaps(float minX, float minZ, float maxX, float maxZ) const {
    return minX <= x1 && maxX >= x0 && minZ <= z1 && maxZ >= z0;
  }
};

// With a tile size of 16 and a border of 1, key.x = -1 spans -17 to 1, or -16 to 0 without the
// border.
Bounds TileBounds(NavTileKey key, const NavBuildSettings& s, bool withBorder = true) {
  float size = s.TileWorldSize();
  float border = withBorder ? static_cast<float>(s.BorderCells()) * s.cellSize : 0.0f;
  return {static_cast<float>(key.x) * size - border, static_cast<float>(key.z) * size - border,
          static_cast<float>(key.x + 1) * size + border, static_cast<float>(key.z + 1) * size + border};
}

// Tests each triangle's bounding box, so one that merely passes a corner may count. The
// comparisons are strict, unlike Overlaps: a triangle that only touches the tile's edge does not
// count. Volumes alone never do.
bool ReachesInside(const NavTileInput& input, const Bounds& inner) {
  const std::vector<float>& v = input.vertices;
  for (size_t t = 0; t + 2 < input.triangles.size(); t += 3) {
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
    for (size_t k = 0; k < 3; ++k) {
      auto i = static_cast<size_t>(input.triangles[t + k]) * 3;
      minX = std::min(minX, v[i]), maxX = std::max(maxX, v[i]);
      minZ = std::min(minZ, v[i + 2]), maxZ = std::max(maxZ, v[i + 2]);
    }
    if (minX < inner.x1 && maxX > inner.x0 && minZ < inner.z1 && maxZ > inner.z0) return true;
  }
  return false;
}

// Every setting that alters a bake has to go in here; otherwise a tile cached under the old value
// would keep the same hash and be reused.
void HashSettings(const NavBuildSettings& s, Fnv1a& h) {
  h.Add(kBakeVersion);
  for (float f : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                  s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                  s.detailSampleMaxError})
    h.Add(f);
  for (int i : {static_cast<int>(s.partition), s.vertsPerPoly, s.tileSize}) h.Add(i);
}

// The part of one piece inside a tile's bounds.
struct Part {
  // Sort key in Gather. Parts of equal content share it, so their order among themselves makes no
  // difference.
  uint64_t hash = 0;
  std::vector<float> vertices;
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  std::vector<NavVolume> volumes;
};

// Triangles are kept whole, not cut at the bounds, so vertices may lie outside them.
void Clip(const NavInputMesh& mesh, const Bounds& b, Part& part) {
  // New index of each mesh vertex, or -1 while it is not copied, so triangles sharing a vertex
  // store it once. With 6 floats stored, the next vertex becomes 2.
  std::vector<int> remap(mesh.vertices.size(), -1);
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vec3& p0 = mesh.vertices[static_cast<size_t>(mesh.indices[t])];
    const Vec3& p1 = mesh.vertices[static_cast<size_t>(mesh.indices[t + 1])];
    const Vec3& p2 = mesh.vertices[static_cast<size_t>(mesh.indices[t + 2])];
    if (!b.Overlaps(std::min({p0.x, p1.x, p2.x}), std::min({p0.z, p1.z, p2.z}), std::max({p0.x, p1.x, p2.x}),
                    std::max({p0.z, p1.z, p2.z})))
      continue;
    for (size_t k = 0; k < 3; ++k) {
      auto v = static_cast<size_t>(mesh.indices[t + k]);
      if (remap[v] < 0) {
        remap[v] = static_cast<int>(part.vertices.size() / 3);
        part.vertices.insert(part.vertices.end(), {mesh.vertices[v].x, mesh.vertices[v].y, mesh.vertices[v].z});
      }
      part.triangles.push_back(remap[v]);
    }
    part.areas.push_back(NavDetourArea(mesh.areas[t / 3]));
  }
  for (const NavVolume& v : mesh.volumes) {
    // Needs a footprint of at least one point. Its second coordinate, y, is the world's z.
    Vec2 lo = v.footprint.front(), hi = lo;
    for (Vec2 p : v.footprint) lo = glm::min(lo, p), hi = glm::max(hi, p);
    if (b.Overlaps(lo.x, lo.y, hi.x, hi.y)) part.volumes.push_back(v);
  }
  Fnv1a h;
  h.AddAll(part.vertices);
  h.AddAll(part.triangles);
  h.AddAll(part.areas);
  for (const NavVolume& v : part.volumes) {
    h.AddAll(v.footprint);
    h.Add(v.minY), h.Add(v.maxY), h.Add(v.area), h.Add(v.blocks);
  }
  part.hash = h.value();
}

}  // namespace

// Widening by the border also catches neighbours that see the piece only in their border: with
// size 16 and border 1, x from 2 to 15.5 gives floor(1/16) = 0 to floor(16.5/16) = 1. Floor,
// unlike a plain cast, puts -0.5/16 in tile -1.
void NavSources::AddTiles(const Piece& piece, const NavBuildSettings& s, TileSet& out) {
  float size = s.TileWorldSize();
  float border = static_cast<float>(s.BorderCells()) * s.cellSize;
  int x0 = static_cast<int>(std::floor((piece.min.x - border) / size));
  int x1 = static_cast<int>(std::floor((piece.max.x + border) / size));
  int z0 = static_cast<int>(std::floor((piece.min.z - border) / size));
  int z1 = static_cast<int>(std::floor((piece.max.z + border) / size));
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) out.insert({x, z});
}

NavSources::TileSet NavSources::Set(const std::string& name, std::vector<NavInputMesh> meshes,
                                    const NavBuildSettings& settings) {
  // Must run before the new pieces are stored, since the old ones tell which tiles need baking
  // again.
  TileSet touched = Remove(name, settings);
  std::vector<Piece> pieces;
  for (NavInputMesh& mesh : meshes) {
    if (mesh.vertices.empty()) continue;
    Piece piece;
    piece.min = piece.max = mesh.vertices.front();
    for (Vec3 v : mesh.vertices) piece.min = glm::min(piece.min, v), piece.max = glm::max(piece.max, v);
    piece.mesh = std::move(mesh);
    AddTiles(piece, settings, touched);
    pieces.push_back(std::move(piece));
  }
  // Without pieces no entry is made, so Has returns false and the call amounts to Remove.
  if (!pieces.empty()) sources_[name] = std::move(pieces);
  return touched;
}

NavSources::TileSet NavSources::Remove(const std::string& name, const NavBuildSettings& settings) {
  TileSet touched;
  auto it = sources_.find(name);
  if (it == sources_.end()) return touched;
  for (const Piece& piece : it->second) AddTiles(piece, settings, touched);
  sources_.erase(it);
  return touched;
}

std::vector<std::string> NavSources::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, pieces] : sources_) names.push_back(name);
  return names;
}

NavSources::TileSet NavSources::AllTiles(const NavBuildSettings& settings) const {
  TileSet all;
  for (const auto& [name, pieces] : sources_)
    for (const Piece& piece : pieces) AddTiles(piece, settings, all);
  return all;
}

NavTileInput NavSources::Gather(NavTileKey key, const NavBuildSettings& settings) const {
  Bounds b = TileBounds(key, settings);
  std::vector<Part> parts;
  for (const auto& [name, pieces] : sources_) {
    for (const Piece& piece : pieces) {
      if (!b.Overlaps(piece.min.x, piece.min.z, piece.max.x, piece.max.z)) continue;
      Part part;
      Clip(piece.mesh, b, part);
      // A piece whose bounds overlap the tile while none of its triangles or volumes do stays out
      // of the hash, so it cannot force a new bake.
      if (!part.triangles.empty() || !part.volumes.empty()) parts.push_back(std::move(part));
    }
  }
  // Sorted by content, so that the same geometry always bakes (and hashes) the same.
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& c) { return a.hash < c.hash; });

  NavTileInput input;
  input.key = key;
  Fnv1a h;
  HashSettings(settings, h);
  h.Add(key.x), h.Add(key.z);
  std::vector<NavVolume> painting;
  for (Part& part : parts) {
    h.Add(part.hash);
    // Shifts the part's indices past the vertices already joined: after a part of 4 vertices,
    // index 1 becomes 5.
    int base = static_cast<int>(input.vertices.size() / 3);
    input.vertices.insert(input.vertices.end(), part.vertices.begin(), part.vertices.end());
    for (int i : part.triangles) input.triangles.push_back(base + i);
    input.areas.insert(input.areas.end(), part.areas.begin(), part.areas.end());
    for (NavVolume& v : part.volumes) (v.blocks ? input.volumes : painting).push_back(std::move(v));
  }
  // Higher surfaces paint last, so they win where volumes overlap.
  std::stable_sort(painting.begin(), painting.end(), [](const NavVolume& a, const NavVolume& c) {
    // At equal height the higher area code paints later; remaining ties keep the content order,
    // thanks to the stable sort.
    return a.maxY < c.maxY || (a.maxY == c.maxY && a.area < c.area);
  });
  input.volumes.insert(input.volumes.end(), painting.begin(), painting.end());
  input.hash = h.value();
  // Geometry that only reaches into the border cannot make polygons here.
  if (!ReachesInside(input, TileBounds(key, settings, false))) input = NavTileInput{key};
  // A dropped input keeps its key but has hash 0 and no triangles, so empty() is true.
  return input;
}

}  // namespace engine
