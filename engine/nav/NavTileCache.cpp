/*
 * Stores each baked tile as a file named by its input hash: a fixed header, then the raw tile
 * data. Load checks the header and payload step by step and fills the caller's data only on a hit,
 * so any other result leaves it untouched.
 */
#include "engine/nav/NavTileCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Fnv1a.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'S', 'T', 'N', 'V'};
constexpr uint32_t kFormatVersion = 1;

// Copied to and from the file as raw memory, so a change of layout needs a new kFormatVersion. The
// fields fill 40 bytes without gaps.
struct Header {
  char magic[4];
  uint32_t version;
  uint64_t inputHash;
  int32_t tileX;
  int32_t tileZ;
  uint64_t dataSize;
  uint64_t checksum;
};

uint64_t Checksum(const unsigned char* data, size_t size) {
  Fnv1a h;
  h.Bytes(data, size);
  return h.value();
}

std::string Folder() { return Paths::DataDir() + "/navcache"; }

}  // namespace

std::string NavTileCache::PathFor(uint64_t hash) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(hash));
  return Folder() + "/" + name;
}

NavTileCache::Result NavTileCache::Load(uint64_t hash, NavTileKey key, std::vector<unsigned char>& data,
                                        std::string& why) {
  std::string path = PathFor(hash);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return Result::Missing;
  auto bytes = Paths::ReadFile(path);
  if (!bytes) return why = "unreadable", Result::Corrupt;
  Header h;
  // Must precede the copy, and keeps the size subtraction below from wrapping around.
  if (bytes->size() < sizeof h) return why = "too short", Result::Corrupt;
  std::memcpy(&h, bytes->data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return why = "bad header", Result::Corrupt;
  // Checked before size and checksum, which another version may lay out differently.
  if (h.version != kFormatVersion) return why = "made by another version", Result::Stale;
  if (h.dataSize != bytes->size() - sizeof h) return why = "wrong size", Result::Corrupt;
  auto* payload = reinterpret_cast<const unsigned char*>(bytes->data()) + sizeof h;
  if (h.checksum != Checksum(payload, h.dataSize)) return why = "bad checksum", Result::Corrupt;
  if (h.inputHash != hash || h.tileX != key.x || h.tileZ != key.z)
    return why = "baked from other geometry", Result::Stale;
  // An empty payload is still a hit: the tile was baked and held nothing walkable.
  data.assign(payload, payload + h.dataSize);
  return Result::Hit;
}

bool NavTileCache::Store(uint64_t hash, NavTileKey key, const std::vector<unsigned char>& data) {
  std::error_code error;
  std::filesystem::create_directories(Folder(), error);
  Header h;
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kFormatVersion;
  h.inputHash = hash;
  h.tileX = key.x;
  h.tileZ = key.z;
  h.dataSize = data.size();
  h.checksum = Checksum(data.data(), data.size());
  std::string bytes(sizeof h + data.size(), '\0');
  std::memcpy(bytes.data(), &h, sizeof h);
  // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
  if (!data.empty()) std::memcpy(bytes.data() + sizeof h, data.data(), data.size());
  return Paths::WriteFileAtomically(PathFor(hash), bytes);
}

}  // namespace engine
