#pragma once
// The tags content may give its objects, read from content/tags.json:
//
//   {"tags": ["Player", "MainCamera", "Car", ...]}
//
// Loading a scene or a template refuses any other tag, naming the file and the
// object, so a misspelt tag is caught where it is written rather than by a
// trigger that silently never fires. "Untagged", every object's default, is
// always allowed. A content folder without the file (a test's own, a modder's
// first try) allows any tag.
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class ContentErrors;

class TagList {
 public:
  /// The list of the current content folder, read on first use (and again after
  /// the folder changes). Every problem of the file is logged; the entries that
  /// could be read still count.
  static const TagList& Current();

  /// True when content may use `tag`.
  bool Allows(std::string_view tag) const;
  /// False when the content folder has no tags.json and any tag goes.
  bool listed() const { return listed_; }
  const std::set<std::string, std::less<>>& tags() const { return tags_; }

 private:
  void Read();
  void ReadEntries(const nlohmann::json& json, ContentErrors& errors);

  std::set<std::string, std::less<>> tags_;
  bool listed_ = false;
  int generation_ = -1;
};

}  // namespace engine
