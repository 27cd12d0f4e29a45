#pragma once
// Baked tiles kept in the data folder (navcache/<hash>.bin), named after the
// hash of the geometry and settings they were baked from, so that a town bakes
// once and later starts load its tiles.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavTileInput.h"

namespace engine {

class NavTileCache {
 public:
  enum class Result { Hit, Missing, Stale, Corrupt };

  /// The cached tile for this hash; `why` explains a stale or corrupt file.
  static Result Load(uint64_t hash, NavTileKey key, std::vector<unsigned char>& data, std::string& why);
  /// Stores a baked tile (empty data: nothing walkable); logs and returns false on failure.
  static bool Store(uint64_t hash, NavTileKey key, const std::vector<unsigned char>& data);
  /// The file a hash is kept in.
  static std::string PathFor(uint64_t hash);
};

}  // namespace engine
