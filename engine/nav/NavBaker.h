#pragma once
// Brings tiles of the navigation mesh up to date with their geometry: a tile
// whose input is unchanged stays, one found in the cache is loaded, the rest
// are baked on worker threads and cached. Stale or corrupt cache files are
// rebaked with a log line.
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavSources.h"

namespace engine {

class NavMesh;

/// Running totals of how tiles were made.
struct NavBakeStats {
  int tilesBaked = 0;
  int tilesFromCache = 0;
  int tilesRemoved = 0;
  int tilesFailed = 0;
  double bakeMilliseconds = 0;
};

struct NavBakeOptions {
  bool useCache = true;
  int threads = 0;  // 0: one per core, up to 8
};

class NavBaker {
 public:
  /// Updates these tiles of `mesh`; true when any tile changed.
  static bool Rebuild(const NavSources& sources, const NavBuildSettings& settings, const NavSources::TileSet& tiles,
                      NavMesh& mesh, const NavBakeOptions& options, NavBakeStats& stats);
};

}  // namespace engine
