#pragma once
// Everything the navigation mesh is baked from, by source (a scene, or a mesh
// added by name), and the tiles each source reaches.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavInputMesh.h"
#include "engine/nav/NavTileInput.h"

namespace engine {

class NavSources {
 public:
  using TileSet = std::set<NavTileKey>;

  /// Replaces a source's pieces; returns the tiles it reached before or reaches now.
  TileSet Set(const std::string& name, std::vector<NavInputMesh> pieces, const NavBuildSettings& settings);
  /// Drops a source; returns the tiles it reached.
  TileSet Remove(const std::string& name, const NavBuildSettings& settings);
  bool Has(const std::string& name) const { return sources_.count(name) > 0; }
  std::vector<std::string> Names() const;
  /// Every tile some source reaches.
  TileSet AllTiles(const NavBuildSettings& settings) const;
  /// The input of one tile, with its hash (settings included).
  NavTileInput Gather(NavTileKey key, const NavBuildSettings& settings) const;

 private:
  struct Piece {
    NavInputMesh mesh;
    Vec3 min{0}, max{0};
  };
  static void AddTiles(const Piece& piece, const NavBuildSettings& settings, TileSet& out);

  std::map<std::string, std::vector<Piece>> sources_;
};

}  // namespace engine
