/*
 * Brings a set of tiles up to date in three passes. The calling thread first gathers each tile's
 * input and settles what needs no baking: tiles without input leave the mesh, unchanged ones stay
 * and cached ones are loaded. The remaining tiles become jobs that are baked in parallel when
 * there is more than one thread to use. After the workers are joined, the calling thread puts the
 * results into the mesh and the cache, so workers never touch the mesh or the totals.
 */
#include "engine/nav/NavBaker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileBaker.h"
#include "engine/nav/NavTileCache.h"

namespace engine {
namespace {

// One tile to bake. Its worker reads the input and settings and writes the other fields, which are
// read back only after the join, so no lock is needed.
struct Job {
  NavTileInput input;
  std::vector<unsigned char> data;
  std::string error;
  bool ok = false;
};

std::string TileName(NavTileKey key) { return "(" + std::to_string(key.x) + ", " + std::to_string(key.z) + ")"; }

// Loads a tile from the cache; false when it has to be baked.
bool LoadCached(const NavTileInput& input, NavMesh& mesh) {
  std::vector<unsigned char> data;
  std::string why;
  switch (NavTileCache::Load(input.hash, input.key, data, why)) {
    case NavTileCache::Result::Hit:
      // A file the cache accepts but the mesh refuses is handled as corrupt, so the tile is baked
      // again.
      if (mesh.SetTile(input.key, input.hash, data, why)) return true;
      [[fallthrough]];
    case NavTileCache::Result::Corrupt:
      Log::Warning("navigation: cached tile ", NavTileCache::PathFor(input.hash), " is corrupt (", why,
                   "); baking it again");
      return false;
    case NavTileCache::Result::Stale:
      Log::Warning("navigation: cached tile ", NavTileCache::PathFor(input.hash), " is stale (", why,
                   "); baking it again");
      return false;
    case NavTileCache::Result::Missing:
      break;
  }
  return false;
}

void BakeAll(std::vector<Job>& jobs, const NavBuildSettings& settings, int threads) {
  auto run = [&](Job& job) { job.ok = NavTileBaker::Bake(job.input, settings, job.data, job.error); };
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. With 16
  // cores and 3 jobs this gives 8, then 3 threads.
  if (threads <= 0) threads = static_cast<int>(std::min(std::max(std::thread::hardware_concurrency(), 1u), 8u));
  threads = std::min(threads, static_cast<int>(jobs.size()));
  if (threads <= 1) {
    for (Job& job : jobs) run(job);
    return;
  }
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i)
    workers.emplace_back([&] {
      // The atomic counter hands each job index to one worker. A worker that finishes early takes
      // the next job, so a slow tile doesn't hold up the others.
      for (size_t j = next++; j < jobs.size(); j = next++) run(jobs[j]);
    });
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

bool NavBaker::Rebuild(const NavSources& sources, const NavBuildSettings& settings, const NavSources::TileSet& tiles,
                       NavMesh& mesh, const NavBakeOptions& options, NavBakeStats& stats) {
  auto start = std::chrono::steady_clock::now();
  NavBakeStats delta;
  std::vector<Job> jobs;
  for (NavTileKey key : tiles) {
    NavTileInput input = sources.Gather(key, settings);
    uint64_t current = 0;
    bool present = mesh.TileHash(key, current);
    if (input.empty()) {
      if (present) mesh.RemoveTile(key), ++delta.tilesRemoved;
      continue;
    }
    if (present && current == input.hash) continue;
    if (options.useCache && LoadCached(input, mesh)) {
      ++delta.tilesFromCache;
      continue;
    }
    jobs.push_back({std::move(input)});
  }
  BakeAll(jobs, settings, options.threads);
  bool store = options.useCache;
  for (Job& job : jobs) {
    std::string error = job.error;
    if (job.ok && mesh.SetTile(job.input.key, job.input.hash, job.data, error)) {
      ++delta.tilesBaked;
      // One failed write (logged) is enough: the folder is not writable.
      if (store) store = NavTileCache::Store(job.input.hash, job.input.key, job.data);
      continue;
    }
    Log::Error("navigation: tile ", TileName(job.input.key), " could not be baked: ", error);
    // The old tile goes too, since it was made from input that no longer applies.
    mesh.RemoveTile(job.input.key);
    ++delta.tilesFailed;
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  int changed = delta.tilesBaked + delta.tilesFromCache + delta.tilesRemoved + delta.tilesFailed;
  if (changed > 0)
    Log::Info("navigation: ", delta.tilesBaked, " tiles baked, ", delta.tilesFromCache, " from the cache, ",
              delta.tilesRemoved, " removed (", static_cast<int>(ms), " ms)");
  // The totals add up over calls, while the log line speaks of this call alone.
  stats.tilesBaked += delta.tilesBaked;
  stats.tilesFromCache += delta.tilesFromCache;
  stats.tilesRemoved += delta.tilesRemoved;
  stats.tilesFailed += delta.tilesFailed;
  stats.bakeMilliseconds += ms;
  return changed > 0;
}

}  // namespace engine
