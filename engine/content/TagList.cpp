/*
 * Keeps one process-wide tag list in step with the current content folder. Asking for the list
 * compares generations and rereads the file only when they differ; parsing gathers problems and
 * logs them together, and tag checks then consult the resulting set.
 */
#include "engine/content/TagList.h"

#include <filesystem>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Tags.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
namespace {

constexpr const char* kTagsFile = "tags.json";

TagList& TheTagList() {
  static TagList list;
  return list;
}

// An unresolvable path or a file system error counts as no file, so any tag is allowed.
bool TagsFileExists() {
  std::string why;
  auto file = ContentRoot::Resolve(kTagsFile, why);
  std::error_code error;
  return file && std::filesystem::exists(*file, error);
}

}  // namespace

// The reference stays valid, but a later call may refill the same object.
const TagList& TagList::Current() {
  TagList& list = TheTagList();
  if (list.generation_ != ContentRoot::Generation()) list.Read();
  return list;
}

bool TagList::Allows(std::string_view tag) const {
  return !listed_ || tag == tags::kUntagged || tags_.find(tag) != tags_.end();
}

void TagList::Read() {
  // Recorded before reading, so a missing or broken file is not retried on every call.
  generation_ = ContentRoot::Generation();
  tags_.clear();
  listed_ = TagsFileExists();
  if (!listed_) return;
  ContentErrors errors;
  if (auto json = ContentLoader::ReadJson(kTagsFile, errors)) ReadEntries(*json, errors);
  errors.LogAll();
}

void TagList::ReadEntries(const nlohmann::json& json, ContentErrors& errors) {
  std::string label = ContentRoot::DisplayName(kTagsFile);
  // An extra key beside "tags" rejects the whole file.
  auto list = json.is_object() && json.size() == 1 ? json.find("tags") : json.end();
  if (list == json.end() || !list->is_array())
    return errors.Add(label, "", "", "", "expected {\"tags\": [text, ...]}");
  // Bad entries are skipped: ["Car", "", "Car"] reports items 1 and 2 and keeps Car.
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    std::string where = "tags item " + std::to_string(i) + ": ";
    if (!item.is_string())
      errors.Add(label, "", "", "", where + "expected text, got " + codec::JsonKind(item));
    else if (item.get<std::string>().empty())
      errors.Add(label, "", "", "", where + "a tag cannot be empty");
    else if (!tags_.insert(item.get<std::string>()).second)
      errors.Add(label, "", "", "", where + item.get<std::string>() + " is listed twice");
  }
}

}  // namespace engine
