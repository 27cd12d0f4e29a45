/*
 * Keeps the list of scenes and sub-scenes in one static BuildList, filled from build.json. Current
 * compares the stored generation with the content root's and reads again when they differ, while
 * Reload reads regardless. Both refill the same object in place, so references into its vectors do
 * not survive a read, whereas ByIndex and ByName hand out copies.
 */
#include "engine/content/BuildList.h"

#include <set>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentRoot.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
namespace {

constexpr const char* kFile = "build.json";

BuildList& Instance() {
  static BuildList list;
  return list;
}

// Appends the valid entries under one key to `out`. An absent key is no problem and leaves `out`
// as it is. A bad item is reported and skipped, so the items after it are still read.
void ReadEntries(const nlohmann::json& json, const char* key, bool numbered, std::vector<BuildEntry>& out,
                 std::set<std::string>& names, ContentErrors& errors) {
  std::string label = ContentRoot::DisplayName(kFile);
  auto list = json.find(key);
  if (list == json.end()) return;
  if (!list->is_array()) return errors.Add(label, "", "", key, "expected a list, got " + codec::JsonKind(*list));
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    std::string where = std::string(key) + " item " + std::to_string(i);
    auto name = item.is_object() ? item.find("name") : item.end();
    auto file = item.is_object() ? item.find("file") : item.end();
    if (name == item.end() || !name->is_string() || name->get<std::string>().empty() || file == item.end() ||
        !file->is_string()) {
      errors.Add(label, "", "", "", where + ": expected {\"name\": text, \"file\": content path}");
      continue;
    }
    // The set is shared by both lists, so a sub-scene cannot take the name of a scene. The first
    // use keeps the name.
    if (!names.insert(name->get<std::string>()).second) {
      errors.Add(label, "", "", "", where + ": the name " + name->get<std::string>() + " is used twice");
      continue;
    }
    // The index is the place in `out`, not in the file: if item 1 of three is bad, item 2 gets
    // index 1. ByIndex relies on this match.
    int index = numbered ? static_cast<int>(out.size()) : -1;
    out.push_back(BuildEntry{name->get<std::string>(), file->get<std::string>(), index});
  }
}

}  // namespace

const BuildList& BuildList::Current() {
  BuildList& list = Instance();
  if (list.generation_ != ContentRoot::Generation()) list.Read();
  return list;
}

void BuildList::Reload() { Instance().Read(); }

void BuildList::Read() {
  // Taken before reading, so that a missing or broken file is reported once and not again at each
  // call of Current.
  generation_ = ContentRoot::Generation();
  scenes_.clear();
  subScenes_.clear();
  ContentErrors errors;
  if (auto json = ContentLoader::ReadJson(kFile, errors)) {
    std::set<std::string> names;
    if (!json->is_object()) {
      errors.Add(ContentRoot::DisplayName(kFile), "", "", "", "expected {\"scenes\": [...], \"subScenes\": [...]}");
    } else {
      for (const auto& [key, value] : json->items())
        if (key != "scenes" && key != "subScenes")
          errors.Add(ContentRoot::DisplayName(kFile), "", "", key, "no such key of the build list");
      ReadEntries(*json, "scenes", true, scenes_, names, errors);
      ReadEntries(*json, "subScenes", false, subScenes_, names, errors);
    }
  }
  errors.LogAll();
}

std::optional<BuildEntry> BuildList::ByIndex(int index) const {
  if (index < 0 || index >= sceneCount()) return std::nullopt;
  return scenes_[static_cast<size_t>(index)];
}

std::optional<BuildEntry> BuildList::ByName(std::string_view name) const {
  for (const auto* list : {&scenes_, &subScenes_})
    for (const auto& e : *list)
      if (e.name == name) return e;
  return std::nullopt;
}

}  // namespace engine
