/*
 * Turns two JSON lists in the content folder into parked vehicles and draw layers, checking each
 * entry on the way. Each reader opens a PlacementFile, which parses the text and works out the
 * line every entry starts on, then walks the entries by index; that index ties an entry to its
 * line in messages. A bad entry adds to the caller's error list and is left out while reading goes
 * on, and a file that cannot be used gives an empty list and one error. The caller therefore has
 * to look at the errors, not just the result.
 */
#include "apps/towngen/Placements.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>

#include "apps/towngen/JsonText.h"
#include "apps/towngen/Output.h"

namespace towngen {
namespace {

namespace fs = std::filesystem;

/// Line (from 1) of the byte at `offset`.
int LineAt(const std::string& text, size_t offset) {
  // The parser can report a byte past the end when the text stops too early, so the offset is held
  // to the text before counting.
  offset = std::min(offset, text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

/// The line each entry of the file's top-level list starts on, skipping
/// strings and comments, so that an error can point at its line.
std::vector<int> EntryLines(const std::string& text) {
  std::vector<int> lines;
  int depth = 0, line = 1;
  bool expectEntry = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '\n') ++line;
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    // Stops just before the newline, so the outer loop still meets it and counts the line.
    if (c == '/' && k + 1 < text.size() && text[k + 1] == '/') {
      while (k + 1 < text.size() && text[k + 1] != '\n') ++k;
      continue;
    }
    if (depth == 1 && expectEntry && c != ']') lines.push_back(line), expectEntry = false;
    if (c == '"') {
      // A backslash skips the character after it, so an escaped quote does not end the string, and
      // brackets or commas inside strings are never counted.
      for (++k; k < text.size() && text[k] != '"'; ++k)
        if (text[k] == '\\') ++k;
    } else if (c == '[' || c == '{') {
      // True only for the outermost bracket; commas inside an entry sit at depth 2 or more and
      // start nothing.
      expectEntry = depth++ == 0;
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expectEntry = true;
    }
  }
  return lines;
}

/// One placement file: its list of entries and where each starts, with the
/// errors that name it.
class PlacementFile {
 public:
  // Keeps a reference to `errors`, which must outlive this object. After any failure the entry
  // list stays an empty array, so the readers' loops simply do nothing.
  PlacementFile(const fs::path& path, std::vector<std::string>& errors) : path_(path.string()), errors_(errors) {
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
      Fail(path_ + ": cannot be read");
      return;
    }
    Json parsed;
    try {
      // The last two arguments make bad JSON throw and let the file hold comments.
      parsed = Json::parse(*text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
      Fail(path_ + ":" + std::to_string(LineAt(*text, e.byte)) + ": not valid JSON: " + e.what());
      return;
    }
    if (!parsed.is_array()) {
      Fail(path_ + ": should hold a list of entries, [ ... ]");
      return;
    }
    entries_ = std::move(parsed);
    lines_ = EntryLines(*text);
  }

  const Json& entries() const { return entries_; }

  /// Records what is wrong with entry `k`, by its line and name when it has one.
  void Error(size_t k, const std::string& what) {
    std::string where = path_ + ":" + (k < lines_.size() ? std::to_string(lines_[k]) : "?") + ": entry " +
                        std::to_string(k + 1);
    const Json& entry = entries_[k];
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
      where += " (\"" + entry["name"].get<std::string>() + "\")";
    Fail(where + ": " + what);
  }

  /// `good`; when it is not, records `what` as wrong with entry `k`.
  bool Require(size_t k, bool good, const std::string& what) {
    // Handing `good` back lets callers gather results with `&=`, which does not short-circuit, so
    // one entry can report several errors in a single run.
    if (!good) Error(k, what);
    return good;
  }

  /// False, with an error, when entry `k` is not an object of the `known` keys.
  bool Keys(size_t k, std::initializer_list<const char*> known) {
    if (!entries_[k].is_object()) return Error(k, "should be an object, {...}"), false;
    bool ok = true;
    for (const auto& [key, value] : entries_[k].items())
      if (std::none_of(known.begin(), known.end(), [&](const char* name) { return key == name; }))
        Error(k, "unknown key \"" + key + "\""), ok = false;
    return ok;
  }

 private:
  void Fail(const std::string& message) { errors_.push_back(message); }

  std::string path_;
  std::vector<std::string>& errors_;
  Json entries_ = Json::array();
  std::vector<int> lines_;
};

bool IsText(const Json& entry, const char* key) {
  // The key is tested first because indexing a const object by a missing key is not allowed.
  return entry.contains(key) && entry[key].is_string() && !entry[key].get<std::string>().empty();
}

bool IsVector(const Json& value) {
  return value.is_array() && value.size() == 3 && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); });
}

/// Why `relative` is no vehicle template of the content folder; empty when it is one.
std::string NotAVehicle(const fs::path& contentDir, const std::string& relative) {
  const fs::path path(relative);
  // Compares whole path components, so "a/../b.json" is refused while a file called "a..b.json"
  // passes.
  if (path.is_absolute() || std::find(path.begin(), path.end(), "..") != path.end())
    return "template \"" + relative + "\" should be a path inside the content folder";
  std::optional<std::string> text = ReadFile(contentDir / path);
  if (!text) return "template \"" + relative + "\" does not exist";
  // Parsing without exceptions gives a discarded value for bad JSON, which is no object and so
  // ends at the last message.
  Json object = Json::parse(*text, nullptr, false, true);
  if (object.is_object() && object.contains("components") && object["components"].is_array())
    for (const Json& component : object["components"])
      if (component.is_object() && component.value("type", "") == "VehicleHooks") return "";
  return "template \"" + relative + "\" is not a vehicle (its root has no VehicleHooks)";
}

std::vector<ParkedVehicle> ReadParked(const fs::path& contentDir, std::vector<std::string>& errors) {
  PlacementFile file(contentDir / kParkedFile, errors);
  std::vector<ParkedVehicle> parked;
  std::set<std::string> names;
  for (size_t k = 0; k < file.entries().size(); ++k) {
    // An entry skipped here does not claim its name.
    if (!file.Keys(k, {"name", "template", "position", "yaw"})) continue;
    const Json& entry = file.entries()[k];
    bool ok = file.Require(k, IsText(entry, "name"), "needs a \"name\"");
    if (ok) {
      const std::string name = entry["name"];
      ok &= file.Require(k, name.find('/') == std::string::npos, "a name cannot hold a '/'");
      // The name is claimed even if the entry fails another check, so a later duplicate is still
      // reported.
      ok &= file.Require(k, names.insert(name).second, "the name is taken by an earlier entry");
    }
    if (file.Require(k, IsText(entry, "template"), "needs a \"template\", the path of a vehicle template")) {
      const std::string why = NotAVehicle(contentDir, entry["template"]);
      ok &= file.Require(k, why.empty(), why);
    } else {
      ok = false;
    }
    ok &= file.Require(k, entry.contains("position") && IsVector(entry["position"]),
                       "needs a \"position\" of three numbers, [x, y, z]");
    ok &= file.Require(k, !entry.contains("yaw") || entry["yaw"].is_number(), "\"yaw\" should be a number of degrees");
    // Beyond this point every field has been checked for its type, so the conversions below hold.
    if (!ok) continue;
    const Json& p = entry["position"];
    parked.push_back({entry["name"], entry["template"], {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()},
                      entry.value("yaw", 0.0)});
  }
  return parked;
}

std::vector<DrawLayer> ReadDrawLayers(const fs::path& contentDir, const std::vector<std::string>& templates,
                                      std::vector<std::string>& errors) {
  PlacementFile file(contentDir / kDrawLayersFile, errors);
  std::vector<DrawLayer> layers;
  for (size_t k = 0; k < file.entries().size(); ++k) {
    if (!file.Keys(k, {"template", "namePrefix", "layer"})) continue;
    const Json& entry = file.entries()[k];
    const bool byTemplate = IsText(entry, "template"), byName = IsText(entry, "namePrefix");
    // A missing layer becomes null, which the integer test below turns down.
    const Json layer = entry.value("layer", Json());
    // Exactly one of the two must be given; an empty string counts as not given.
    bool ok = file.Require(k, byTemplate != byName, "needs either a \"template\" or a \"namePrefix\", not both");
    if (byTemplate)
      ok &= file.Require(k, std::find(templates.begin(), templates.end(), entry["template"]) != templates.end(),
                         "\"" + entry["template"].get<std::string>() + "\" is no template the generator writes");
    // The type is tested before the value is read, so 3.5 and "3" are reported as errors instead
    // of being converted.
    ok &= file.Require(k, layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() <= 31,
                       "needs a \"layer\", a render layer from 0 to 31");
    if (ok) layers.push_back({entry.value("template", ""), entry.value("namePrefix", ""), layer.get<int>()});
  }
  return layers;
}

}  // namespace

Placements ReadPlacements(const std::string& contentDir, const std::vector<std::string>& templates,
                          std::vector<std::string>& errors) {
  // Braces evaluate left to right, so errors about parked vehicles come before those about draw
  // layers.
  return {ReadParked(contentDir, errors), ReadDrawLayers(contentDir, templates, errors)};
}

}  // namespace towngen
