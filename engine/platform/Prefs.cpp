#include "engine/platform/Prefs.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefsFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct PrefsState {
  std::mutex mutex;
  bool loaded = false;
  std::string path;
  Json values = Json::object();
  int batches = 0;     // open batches; writes wait for the last to close
  bool unwritten = false;
  std::set<std::string> reported;  // keys whose refused value was logged since the load
  bool asideThisLoad = false;      // the file as loaded is already kept aside
};

bool WriteNow(PrefsState& state);

PrefsState& ThePrefsState() {
  static PrefsState state;
  return state;
}

// Moves a file we could not use out of the way so the next write cannot
// destroy what a player might still want back.
void SetAside(const std::string& path, const std::string& reason) {
  std::string error;
  std::optional<std::string> aside = Paths::SetAside(path, &error);
  if (aside) {
    Log::Warning("preferences file ", path, " is unusable (", reason, "); using defaults; the old file is kept as ",
                 *aside);
  } else {
    Log::Warning("preferences file ", path, " is unusable (", reason,
                 "); using defaults; could not move it aside: ", error);
  }
}

std::string Joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "\"" : ", \"") + key + "\"";
  return text;
}

// Keys that hold lists, objects, true, false or null are dropped; the file as
// it was is kept aside and the rest is written back at once.
void DropRefusedKeys(PrefsState& state, const std::vector<std::string>& refused) {
  std::string error;
  std::optional<std::string> aside = Paths::SetAside(state.path, &error);
  Log::Warning("preferences file ", state.path, ": ", Joined(refused),
               refused.size() == 1 ? " holds" : " hold", " neither a number nor a string and ",
               refused.size() == 1 ? "is" : "are", " dropped; ",
               aside ? "the file as it was is kept as " + *aside : "could not keep the file as it was: " + error);
  state.asideThisLoad = aside.has_value();
  WriteNow(state);
}

void Parse(PrefsState& state) {
  Paths::RemoveLeftoverTemporaries(state.path);
  state.values = Json::object();
  state.asideThisLoad = false;
  state.reported.clear();
  PrefsFile file = PrefsFile::Read(state.path);
  if (!file.unusable.empty()) {
    SetAside(state.path, file.unusable);
    return;
  }
  state.values = std::move(file.values);
  if (!file.refusedKeys.empty()) DropRefusedKeys(state, file.refusedKeys);
}

// Loads the default file on first use; the caller holds the mutex.
PrefsState& Loaded() {
  PrefsState& state = ThePrefsState();
  if (!state.loaded) {
    state.path = Paths::ConfigDir() + "/prefs.json";
    state.loaded = true;
    Parse(state);
  }
  return state;
}

bool WriteNow(PrefsState& state) {
  state.unwritten = false;
  // Invalid UTF-8 in a string is replaced rather than failing the whole file.
  std::string text = state.values.dump(2, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return Paths::WriteFileAtomically(state.path, text);
}

// Called after each change with the mutex held. Inside a batch it only leaves a mark for Commit.
void Write(PrefsState& state) {
  if (state.batches > 0)
    state.unwritten = true;
  else
    WriteNow(state);
}

// The pointer leads into the shared state, so it may be used only while the caller still holds the
// mutex. Null means the key is absent.
const Json* Find(const std::string& key) {
  const Json& values = Loaded().values;
  auto found = values.find(key);
  return found == values.end() ? nullptr : &*found;
}

// The value as a whole number, when it is one (6900.0 is; 6900.5 is not).
std::optional<std::int64_t> WholeNumber(const Json& value) {
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_number_float()) return std::nullopt;
  double number = value.get<double>();
  // Within ±2^53 a double holds whole numbers exactly; no int lies outside it.
  if (std::trunc(number) != number || std::abs(number) > 9007199254740992.0) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

// A value its reader cannot use: said once a key and load, and the file as
// it is kept aside once, before a write can replace the value.
void Refused(const std::string& key, const Json& value, const std::string& wanted, const std::string& fallback) {
  PrefsState& state = Loaded();
  if (!state.reported.insert(key).second) return;
  std::string kept;
  if (!state.asideThisLoad) {
    std::string error;
    std::optional<std::string> aside = Paths::CopyAside(state.path, &error);
    state.asideThisLoad = aside.has_value();
    kept = aside ? "; the file as it is is kept as " + *aside : "; could not keep a copy of the file: " + error;
  }
  std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
  Log::Warning("preference \"", key, "\" holds ", shown, ", not ", wanted, "; using ", fallback, kept);
}

template <class Value>
void Set(const std::string& key, Value value) {
  // Locked before Loaded, which does no locking of its own. Reading, changing and writing under
  // one lock keeps two threads from losing each other's change.
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = Loaded();
  state.values[key] = value;
  Write(state);
}

}  // namespace

int Prefs::GetInt(const std::string& key, int fallback) {
  return GetInt(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int Prefs::GetInt(const std::string& key, int fallback, int min, int max) {
  std::lock_guard lock(ThePrefsState().mutex);
  const Json* value = Find(key);
  if (!value) return fallback;
  if (std::optional<std::int64_t> number = WholeNumber(*value); number && *number >= min && *number <= max)
    return static_cast<int>(*number);
  Refused(key, *value, "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
          std::to_string(fallback));
  return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
  std::lock_guard lock(ThePrefsState().mutex);
  const Json* value = Find(key);
  if (!value) return fallback;
  if (value->is_number() && std::abs(value->get<double>()) <= std::numeric_limits<float>::max())
    return static_cast<float>(value->get<double>());
  Refused(key, *value, "a number", Json(fallback).dump());
  return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  std::lock_guard lock(ThePrefsState().mutex);
  const Json* value = Find(key);
  if (!value) return fallback;
  if (value->is_string()) return value->get<std::string>();
  Refused(key, *value, "a string", Json(fallback).dump());
  return fallback;
}

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }

void Prefs::SetFloat(const std::string& key, float value) {
  // JSON has no form for infinity or NaN, so the old value is kept instead.
  if (!std::isfinite(value)) {
    Log::Warning("preference ", key, " not stored: ", value, " is not a finite number");
    return;
  }
  // Stored as a double so the value is written exactly and keeps its float type.
  Set(key, static_cast<double>(value));
}

void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Prefs::HasKey(const std::string& key) {
  std::lock_guard lock(ThePrefsState().mutex);
  return Find(key) != nullptr;
}

void Prefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = Loaded();
  // erase returns how many entries it removed, so deleting an absent key causes no write.
  if (state.values.erase(key) > 0) Write(state);
}

void Prefs::DeleteAll() {
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = Loaded();
  state.values = Json::object();
  Write(state);
}

void Prefs::Load(const std::string& path) {
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = ThePrefsState();
  state.path = path;
  state.loaded = true;
  Parse(state);
}

// Forgets the values in memory without touching the file. The next access loads the default file
// again.
void Prefs::Reset() {
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = ThePrefsState();
  state.loaded = false;
  state.path.clear();
  state.values = Json::object();
}

Prefs::Batch::Batch() {
  std::lock_guard lock(ThePrefsState().mutex);
  ++Loaded().batches;
}

Prefs::Batch::~Batch() {
  if (open_) Commit();
}

// Ends this batch once; a second call, or the destructor after a Commit, does nothing. With two
// batches open, the first to close takes the count from 2 to 1 and returns true without writing,
// and the second reaches 0 and returns the result of the write.
bool Prefs::Batch::Commit() {
  if (!open_) return true;
  open_ = false;
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = Loaded();
  if (--state.batches > 0 || !state.unwritten) return true;
  return WriteNow(state);
}

std::string Prefs::FilePath() {
  std::lock_guard lock(ThePrefsState().mutex);
  return Loaded().path;
}

}  // namespace engine
