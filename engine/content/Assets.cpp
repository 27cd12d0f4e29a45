/*
 * Loads assets through the loader registered for their C++ type and shares them between users.
 * Find resolves the path to a file first, then looks in the cache and calls the loader only on a
 * miss. The state sits in one Registry created on first use, so a kind can be registered at any
 * time before its first load.
 */
#include "engine/content/Assets.h"

#include <map>
#include <utility>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Kind {
  std::string name;
  std::function<std::shared_ptr<void>(const std::string&, std::string&)> load;
};

struct Registry {
  std::map<std::type_index, Kind> kinds;
  // Weak, so an asset lives only as long as something uses it.
  std::map<std::pair<std::type_index, std::string>, std::weak_ptr<void>> cache;
  int generation = 0;  // of the content root the cache was filled from
};

Registry& State() {
  static Registry registry;
  return registry;
}

}  // namespace

// Replacing a loader leaves the cache alone: assets the old one made are handed out until they
// expire or the cache is cleared.
void Assets::RegisterKind(std::type_index type, std::string kindName, AnyLoader loader) {
  State().kinds[type] = Kind{std::move(kindName), std::move(loader)};
}

bool Assets::IsRegistered(std::type_index type) { return State().kinds.count(type) > 0; }

void Assets::ClearCache() { State().cache.clear(); }

void Assets::LogFailure(const std::string& error) { Log::Error(error); }

std::shared_ptr<void> Assets::Find(std::type_index type, std::string_view path, std::string& error) {
  Registry& r = State();
  auto kind = r.kinds.find(type);
  if (kind == r.kinds.end()) {
    error = "no asset kind is registered for " + std::string(type.name());
    return nullptr;
  }
  std::string why;
  auto file = ContentRoot::Resolve(path, why);
  if (!file) {
    error = kind->second.name + " " + std::string(path) + ": " + why;
    return nullptr;
  }
  if (r.generation != ContentRoot::Generation()) {
    r.cache.clear();
    r.generation = ContentRoot::Generation();
  }
  // The key holds the resolved file, so different spellings that resolve to one file share an
  // asset, while two types loading it do not.
  auto key = std::make_pair(type, *file);
  // A miss leaves an empty weak_ptr behind, and lock() gives null for it as for an expired asset.
  // A failed load is therefore not remembered: the next call runs the loader again.
  if (auto cached = r.cache[key].lock()) return cached;
  std::string loadError;
  auto asset = kind->second.load(*file, loadError);
  if (!asset) {
    error = kind->second.name + " " + std::string(path) + ": " + (loadError.empty() ? "cannot be loaded" : loadError);
    return nullptr;
  }
  r.cache[key] = asset;
  return asset;
}

}  // namespace engine
