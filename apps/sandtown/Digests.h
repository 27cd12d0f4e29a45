#pragma once
// The world's state in a few bytes, for a replay to hold against its
// recording: a hash of every object (name, whether it is on, where it stands
// and how it turns) and the game's clock, with the figures a reader looks at
// first (money, health, wanted level, the player's position), read through
// the console's paths listed in content/settings/replay.json.
#include <string>
#include <vector>

#include "apps/sandtown/Recording.h"

namespace engine {
class World;
}  // namespace engine

namespace sandtown {

/// The console paths of the figures; an unreadable list gives none (logged).
std::vector<std::string> LoadDigestFigures();

WorldDigest DigestWorld(const engine::World& world, int64_t frame, const std::vector<std::string>& figures);

/// What differs between two digests of one frame, for one line; empty when nothing does.
std::string DescribeDifference(const WorldDigest& recorded, const WorldDigest& replayed);

}  // namespace sandtown
