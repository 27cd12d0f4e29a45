/*
 * Boils the world down to a hash and a list of named figures, and puts the difference between two
 * such digests into words. LoadDigestFigures reads which console paths to follow, DigestWorld
 * hashes the clock and the objects and reads those paths, and DescribeDifference compares a
 * recorded digest with a replayed one. The figures stay outside the hash, so they can name what
 * changed where the hash only tells that something did.
 */
#include "apps/sandtown/Digests.h"

#include "apps/sandtown/ConsoleOverlay.h"

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/console/FieldPath.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace sandtown {
namespace {

constexpr const char* kFiguresFile = "settings/replay.json";

// The in-game console's view is the window's alone: a replay without a window has none.
bool IsConsoleView(const engine::SceneObject& object) {
  // Climbs to the topmost object, so everything below the overlay's root counts as part of it.
  const engine::Transform* root = &object.transform();
  while (root->parent()) root = root->parent();
  return root->object().name == ConsoleOverlay::kRootName;
}

std::string Figure(const std::string& path) {
  engine::FieldAccess access;
  std::string error;
  // A path that cannot be read on either side gives "-" twice and so counts as equal.
  if (!engine::FieldPath::ResolveField(path, access, error)) return "-";  // nothing to read in this scene
  return engine::FieldPath::Presentable(access.get()).ToString();
}

}  // namespace

std::vector<std::string> LoadDigestFigures() {
  auto path = engine::ContentRoot::Resolve(kFiguresFile);
  if (!path) return {};
  std::ifstream in(*path);
  // Parsing without exceptions: broken JSON gives a value that is no object, so the list stays
  // empty and the warning below is logged.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> figures;
  if (j.is_object() && j.contains("figures") && j["figures"].is_array()) {
    for (const auto& figure : j["figures"])
      if (figure.is_string()) figures.push_back(figure.get<std::string>());
  }
  if (figures.empty()) engine::Log::Warning(engine::ContentRoot::DisplayName(kFiguresFile), " lists no figures: digests hold the hash alone");
  return figures;
}

WorldDigest DigestWorld(const engine::World& world, int64_t frame, const std::vector<std::string>& figures) {
  engine::Fnv1a hash;
  hash.Add(world.clock().frameCount);
  hash.Add(world.clock().time);
  for (const engine::SceneObject* object : world.AllObjects()) {
    // Prototypes are left out along with the console's view. The hash depends on order, so two
    // worlds match only if their objects are also visited in the same order.
    if (object->isPrototype() || IsConsoleView(*object)) continue;
    hash.AddText(object->name);
    hash.Add('\0');  // names end where the next begins
    hash.Add(object->activeSelf());
    const engine::Vec3 at = object->transform().position();
    const engine::Quat turn = object->transform().rotation();
    const float pose[] = {at.x, at.y, at.z, turn.x, turn.y, turn.z, turn.w};
    hash.AddAll(pose);
  }
  WorldDigest digest;
  digest.frame = frame;
  digest.hash = hash.value();
  for (const std::string& path : figures) digest.figures.emplace_back(path, Figure(path));
  return digest;
}

std::string DescribeDifference(const WorldDigest& recorded, const WorldDigest& replayed) {
  std::string figures;
  for (const auto& [name, value] : recorded.figures) {
    for (const auto& [otherName, otherValue] : replayed.figures) {
      // Figures are paired by name, and one that only one digest holds is passed over. A recorded
      // 50 against a replayed 40 for "money" reads "money was 50, is 40".
      if (otherName != name || otherValue == value) continue;
      figures += (figures.empty() ? "" : "; ") + name + " was " + value + ", is " + otherValue;
    }
  }
  if (!figures.empty()) return figures;
  // Reached only when no paired figure differs, so the hash is the last thing left to tell the two
  // apart.
  if (recorded.hash != replayed.hash)
    return "the world's objects (what is on, where things stand or how they turn) differ; the figures match";
  return "";
}

}  // namespace sandtown
